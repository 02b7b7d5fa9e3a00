// Dispatch rows of the common member shapes, each calling the same-named
// member of a target reached from the face (`self`): a property's let and
// get, a read-only get, a method with or without arguments and an answer.
// The type names the argument's and the answer's conversion.
#pragma once

#include "addin/dispatch_table.h"

#define ZM_ROW_GET(id, Name, Type, target)                                                                 \
    {id, u## #Name, DispatchAccess::Get, [](auto& self, DispatchCall& c) { c.Return(Variant(Type(target.Name()))); }, \
     {}, VarTypeOf<Type>()}
#define ZM_ROW_PROP(id, Name, Type, target)                                                                 \
    {id, u## #Name, DispatchAccess::Let, [](auto& self, DispatchCall& c) { target.Name(c.Arg<Type>(0)); }}, \
        ZM_ROW_GET(id, Name, Type, target)
// A font property: the let takes any font object, the get gives the target's own.
#define ZM_ROW_FONT(id, Name, target)                                                                             \
    {id, u## #Name, DispatchAccess::Let, [](auto& self, DispatchCall& c) { target.Name(c.Arg<ComPtr<IFont>>(0)); }}, \
        {id, u## #Name, DispatchAccess::Get, [](auto& self, DispatchCall& c) { c.Return(FontVariant(target.Name())); }, \
         {}, VT_DISPATCH}
#define ZM_ROW_FONTS(id, Name, target)                                                                       \
    {id, u## #Name, DispatchAccess::Let,                                                                     \
     [](auto& self, DispatchCall& c) { target.Name(c.Arg<std::int16_t>(0), c.Arg<ComPtr<IFont>>(1)); },      \
     {u"nIndex"}},                                                                                           \
        {id, u## #Name, DispatchAccess::Get,                                                                 \
         [](auto& self, DispatchCall& c) { c.Return(FontVariant(target.Name(c.Arg<std::int16_t>(0)))); },    \
         {u"nIndex"}, VT_DISPATCH}
#define ZM_ROW_DO(id, Name, target) {id, u## #Name, DispatchAccess::Method, [](auto& self, DispatchCall&) { target.Name(); }}
#define ZM_ROW_DO1(id, Name, Type, param, target) \
    {id, u## #Name, DispatchAccess::Method, [](auto& self, DispatchCall& c) { target.Name(c.Arg<Type>(0)); }, {param}}
#define ZM_ROW_ASK(id, Name, Result, target)                                                                     \
    {id, u## #Name, DispatchAccess::Method, [](auto& self, DispatchCall& c) { c.Return(Variant(Result(target.Name()))); }, \
     {}, VarTypeOf<Result>()}
#define ZM_ROW_ASK1(id, Name, Type, param, Result, target)                                     \
    {id, u## #Name, DispatchAccess::Method,                                                    \
     [](auto& self, DispatchCall& c) { c.Return(Variant(Result(target.Name(c.Arg<Type>(0))))); }, {param}, \
     VarTypeOf<Result>()}
