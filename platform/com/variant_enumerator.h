// VariantEnumerator: an IEnumVARIANT over a snapshot of variants, each handed out
// as a copy (objects with a reference of their own).
#pragma once

#include "platform/com/enum_variant.h"
#include "platform/com/snapshot_enumerator.h"
#include "platform/com/variant.h"

inline Variant CopyOutVariant(const Variant& v) { return v; }

using VariantEnumerator = SnapshotEnumerator<IEnumVARIANT, Variant, Variant, CopyOutVariant>;

// A new enumerator (count 1, held by the caller) at the first item.
inline ComPtr<IEnumVARIANT> MakeVariantEnumerator(std::vector<Variant> items, ComPtr<IUnknown> owner = nullptr,
                                                  ComModule* module = nullptr)
{
    return ComPtr<IEnumVARIANT>::Attach(new VariantEnumerator(std::move(items), 0, std::move(owner), module));
}
