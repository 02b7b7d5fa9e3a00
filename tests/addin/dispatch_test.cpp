// The add-in object and the faces of its owned objects by name: names to
// identifiers through the type information, calls through Invoke with their
// argument conversions, and what a failing call reports.
#include "tests/addin/call_by_name.h"
#include "tests/addin/fake_ope.h"
#include "tests/addin/zm_stamp_fixture.h"

#include "addin/dispatch_table.h"
#include "addin/hosts/CZmStampOpeWord.h"

#include "host/memory/memory_application.h"
#include "platform/com/enum_variant.h"
#include "platform/com/type_info.h"
#include "platform/ole/ole_errors.h"
#include "platform/system/scoped_port.h"
#include "platform/ui/scripted_common_dialogs.h"
#include "platform/text/utf.h"

#include <optional>

namespace {

// The helpers take any IDispatch, so the same calls serve the add-in object and the faces it hands
// out.
class ByName : public ZmStampTest {
protected:
    IDispatch& Disp() { return *m_stamp; }

    // The arguments come by value, so whatever a member writes back into them is lost to the test.
    // Tests that check a written-back argument fill a DispParams with pointers to their own
    // variants instead.
    static HRESULT Call(IDispatch& d, const std::u16string& name, std::uint16_t flags, std::vector<Variant> args,
                        Variant* result = nullptr, ExcepInfo* excep = nullptr, unsigned* argErr = nullptr)
    {
        return zmtest::CallByName(d, name, flags, std::move(args), result, excep, argErr);
    }
    static Variant GetOf(IDispatch& d, const std::u16string& name, std::vector<Variant> args = {})
    {
        return zmtest::GetByName(d, name, std::move(args));
    }
    static ComPtr<IDispatch> ObjectOf(IDispatch& d, const std::u16string& name)
    {
        // A getter that answers with no object gives a null pointer here, so a test checks the
        // result before using it unless the object is bound to be there.
        return GetOf(d, name).pdispVal();
    }
};

// The first name is the member and any further ones are its parameters. ids holds one identifier
// for each name in the same order, also when the lookup fails.
struct NameCase {
    std::vector<std::u16string> names;
    HRESULT hr;
    std::vector<DISPID> ids;
};

class Names : public ByName, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Names, AreFoundWhateverTheirCaseWithTheirParameters)
{
    const NameCase& c = GetParam();
    std::vector<DISPID> ids;
    // The identifiers are compared even for a failing lookup, since the names that were found must
    // still be filled in.
    EXPECT_EQ(Disp().GetIDsOfNames(GUID_NULL, c.names, 0, ids), c.hr);
    EXPECT_EQ(ids, c.ids);
}

// A parameter's identifier is its position counted from 0, so strUnprotectPassword with 1 is the
// second parameter of PowerUnprotect. With a wrong parameter name the member keeps its 15, the
// parameter gets DISPID_UNKNOWN and the call as a whole fails.
INSTANTIATE_TEST_SUITE_P(
    Members, Names,
    ::testing::Values(NameCase{{u"m_objHostApp"}, S_OK, {7}}, NameCase{{u"stampprotectconfirm"}, S_OK, {57}},
                      NameCase{{u"STAMPNAME"}, S_OK, {87}}, NameCase{{u"Stamp"}, S_OK, {172}},
                      NameCase{{u"SetStampOutOfPos01"}, S_OK, {193}},
                      NameCase{{u"PowerUnprotect", u"strUnprotectPassword"}, S_OK, {15, 1}},
                      NameCase{{u"PowerUnprotect", u"strNoSuchArgument"}, DISP_E_UNKNOWNNAME, {15, DISPID_UNKNOWN}},
                      NameCase{{u"NoSuchMember"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}}));

TEST_F(ByName, TheTypeInformationListsEveryMemberOfTheInterface)
{
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(Disp().GetTypeInfo(0, 0, info.Put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr.guid, _CZmStamp::iid);
    // Each accessor is a function of its own: the slots 7 to 193 without 8 and 11.
    EXPECT_EQ(attr.cFuncs, 193 - 7 + 1 - 2);
    std::vector<BSTR> names;
    // The member's own name comes first and its parameters follow in order. For an indexed let the
    // new value is the last of them, after the row.
    ASSERT_EQ(info->GetNames(25, &names), S_OK);
    EXPECT_EQ(names, (std::vector<BSTR>{u"SetDocProps_RowLockPassword", u"nRow", u"strRowLockPassword"}));
}

// Every let of the settings facade by name marks the change flag of its
// target and only that one, as the call in C++ does; its get reads it back.
TEST_F(ByName, EveryFacadeLetMarksOnlyItsTargetChanged)
{
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(Disp().GetTypeInfo(0, 0, info.Put()), S_OK);
    TypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // Counted so that a filter which lets nothing through cannot pass as success.
    int lets = 0;
    for (unsigned i = 0; i < attr.cFuncs; ++i) {
        FuncDesc f;
        ASSERT_EQ(info->GetFuncDesc(i, &f), S_OK);
        // Besides the kind of function, the identifier decides: only lets from 57 to 171 belong to
        // the settings facade tested here.
        if (f.invkind != INVOKE_PROPERTYPUT || f.memid < 57 || f.memid > 171)
            continue;
        std::vector<BSTR> names;
        ASSERT_EQ(info->GetNames(f.memid, &names), S_OK);
        SCOPED_TRACE(zm::text::ToUtf8(names[0]));
        std::vector<Variant> index;
        // A let with one counted parameter is an indexed one. Index 0 then goes to the get and to
        // the put alike, so both speak of the same entry.
        if (f.cParams == 1)
            index.push_back(Variant(std::int16_t(0)));
        const Variant before = GetOf(Disp(), names[0], index);
        Variant after;
        // The new value must differ from the old one, or a let that does nothing would pass. A
        // Boolean is turned over, a number goes from 0 to 1 or otherwise down by one, say from 5
        // to 4, and a text grows by one character.
        switch (before.vt()) {
        case VT_BOOL: after = Variant(before.boolVal() == VARIANT_FALSE); break;
        case VT_I2: after = Variant(std::int16_t(before.iVal() == 0 ? 1 : before.iVal() - 1)); break;
        case VT_I4: after = Variant(std::int32_t(before.lVal() == 0 ? 1 : before.lVal() - 1)); break;
        case VT_BSTR: after = Variant(before.bstrVal() + u"印"); break;
        default: continue;   // fonts change in place, marking nothing
        }
        // Both flags are cleared after the first get and directly before the let. Since they are
        // checked after the value is read back, this also shows that the get marks nothing.
        m_stamp->UserBook().Modify(false);
        m_stamp->StampBook().StampModify(false);
        std::vector<Variant> args = index;
        args.push_back(after);
        ASSERT_EQ(Call(Disp(), names[0], DISPATCH_PROPERTYPUT, args), S_OK);
        EXPECT_EQ(GetOf(Disp(), names[0], index), after);
        // Identifiers below 85 belong to the user settings and those above 85 to the stamp book.
        // Checking both flags each time catches a let that marks the wrong book as well as one
        // that marks both.
        EXPECT_EQ(m_stamp->UserBook().Modify(), f.memid < 85);
        EXPECT_EQ(m_stamp->StampBook().StampModify(), f.memid > 85);
        ++lets;
    }
    EXPECT_GT(lets, 0);
}

// An empty argErr means that the reported position is not checked. scode keeps S_OK for failures
// found before the member runs, as these raise no error of their own.
struct CallCase {
    const char* name;
    std::u16string member;
    std::uint16_t flags;
    std::vector<Variant> args;
    HRESULT hr;
    std::optional<unsigned> argErr = std::nullopt;
    HRESULT scode = S_OK;   // what EXCEPINFO carries on DISP_E_EXCEPTION
};

class Calls : public ByName, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Calls, AnswerWhatTheMemberAndItsArgumentsAllow)
{
    const CallCase& c = GetParam();
    Variant result;
    ExcepInfo excep;
    // No call has an argument 99, so a reported position 0 can be told from one that was not
    // written.
    unsigned argErr = 99;
    EXPECT_EQ(Call(Disp(), c.member, c.flags, c.args, &result, &excep, &argErr), c.hr);
    if (c.argErr) {
        EXPECT_EQ(argErr, *c.argErr);
    }
    // Checked for every case, so a call refused over its arguments must also leave the exception
    // record without a number.
    EXPECT_EQ(excep.scode, c.scode);
    if (c.hr == DISP_E_EXCEPTION) {
        EXPECT_FALSE(excep.description.empty());
    }
}

const HRESULT kOverflow = MakeHresult(0x800A0006);
// The engine without a seal control raises this same number, so the number alone does not tell
// which object is lacking.
const HRESULT kNoOpe = AddinError(0x97);

// 70000 does not fit 16 bits, but the two lets fail at different places. StampWidth takes a 16-bit
// number, so the conversion refuses argument 0 and the member does not run. StampHorzPosition
// takes the value as an enumeration and raises the overflow itself, which arrives as an exception
// without an argument position. Positions count from 0 in the order of the call: the text given as
// the third argument of Connection is reported as 2, after two empty variants that were accepted.
INSTANTIATE_TEST_SUITE_P(
    Members, Calls,
    ::testing::Values(
        CallCase{"LetWithATextThatIsNoNumber", u"StampWidth", DISPATCH_PROPERTYPUT, {Variant(u"breit")},
                 DISP_E_TYPEMISMATCH, 0u},
        CallCase{"LetBeyondSixteenBits", u"StampWidth", DISPATCH_PROPERTYPUT, {Variant(std::int32_t(70000))},
                 DISP_E_OVERFLOW, 0u},
        CallCase{"EnumerationLetBeyondSixteenBitsIsTheMembersOverflow", u"StampHorzPosition", DISPATCH_PROPERTYPUT,
                 {Variant(std::int32_t(70000))}, DISP_E_EXCEPTION, std::nullopt, kOverflow},
        CallCase{"GetWithAnArgument", u"StampWidth", DISPATCH_PROPERTYGET, {Variant(std::int16_t(1))},
                 DISP_E_BADPARAMCOUNT},
        CallCase{"MethodWithoutItsArgument", u"IsStampName", DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
        CallCase{"MethodWithAnArgumentTooMany", u"NewStamp", DISPATCH_METHOD, {Variant(u"A"), Variant(u"B")},
                 DISP_E_BADPARAMCOUNT},
        CallCase{"MethodWithAMissingArgument", u"NewStamp", DISPATCH_METHOD, {Variant::Missing()},
                 DISP_E_PARAMNOTFOUND, 0u},
        CallCase{"ObjectArgumentThatIsNoObject", u"m_objHostApp", DISPATCH_PROPERTYPUTREF, {Variant(u"Word")},
                 DISP_E_TYPEMISMATCH, 0u},
        CallCase{"ReadOnlyPropertyPut", u"StampName", DISPATCH_PROPERTYPUT, {Variant(u"A")}, DISP_E_MEMBERNOTFOUND},
        CallCase{"MethodAsAPut", u"NewStamp", DISPATCH_PROPERTYPUT, {Variant(u"A")}, DISP_E_MEMBERNOTFOUND},
        CallCase{"CapabilityWithoutAHostIsTheMembersError", u"StampVersionUpOpe", DISPATCH_PROPERTYGET, {},
                 DISP_E_EXCEPTION, std::nullopt, kNoOpe},
        CallCase{"ConnectionWithAnOperationObjectOfNoHost", u"Connection", DISPATCH_METHOD,
                 {Variant(), Variant(), Variant(u"Word")}, DISP_E_TYPEMISMATCH, 2u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ByName, AnIdentifierOrInterfaceTheObjectLacksIsRefused)
{
    DispParams none;
    Variant v;
    // 9999 lies far beyond the last member, 193.
    EXPECT_EQ(Disp().Invoke(9999, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &v, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // The interface argument has to be GUID_NULL. Even the object's own interface identifier is
    // refused, although member 87 exists.
    EXPECT_EQ(Disp().Invoke(87, _CZmStamp::iid, 0, DISPATCH_PROPERTYGET, none, &v, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    std::vector<DISPID> ids;
    EXPECT_EQ(Disp().GetIDsOfNames(_CZmStamp::iid, {u"StampName"}, 0, ids), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(ByName, BookCommandsTakeTheirArgumentsAndAnswer)
{
    ASSERT_EQ(Call(Disp(), u"NewStamp", DISPATCH_METHOD, {Variant(u"承認")}), S_OK);
    ASSERT_EQ(Call(Disp(), u"NewStamp", DISPATCH_METHOD, {Variant(u"Alpha")}), S_OK);
    EXPECT_EQ(GetOf(Disp(), u"StampNamesCount"), Variant(std::int16_t(2)));
    // The index converts from any number.
    EXPECT_EQ(GetOf(Disp(), u"StampNames", {Variant(1.0)}), Variant(u"承認"));
    ASSERT_EQ(Call(Disp(), u"SelectStamp", DISPATCH_METHOD, {Variant(u"Alpha")}), S_OK);
    EXPECT_EQ(GetOf(Disp(), u"StampName"), Variant(u"Alpha"));
    // A name that is free is a stamp name to take; one taken, whatever its case, is not.
    Variant is;
    // A caller that wants a method's value may set the method and the get flag together, so the
    // combination has to work like the method flag alone used below.
    ASSERT_EQ(Call(Disp(), u"IsStampName", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Variant(u"Beta")}, &is), S_OK);
    EXPECT_EQ(is, Variant(true));
    // The variant still holds True from the call before, so False also shows that the result is
    // overwritten.
    ASSERT_EQ(Call(Disp(), u"IsStampName", DISPATCH_METHOD, {Variant(u"alpha")}, &is), S_OK);
    EXPECT_EQ(is, Variant(false));
    // Asking about other names must not have moved the selection.
    EXPECT_EQ(m_stamp->StampBook().SelectStamp(), u"Alpha");
}

TEST_F(ByName, OwnedObjectsAreHandedOutAsTheirFacesOverTheSameObjects)
{
    // The user settings: a let through the face is the add-in object's setting.
    const ComPtr<IDispatch> user = ObjectOf(Disp(), u"UserBook");
    ASSERT_TRUE(user);
    // Cleared first, so that the True read by name further down can only come from the let through
    // the face.
    m_stamp->UserBook().Modify(false);
    ASSERT_EQ(Call(*user, u"StampLogFileExt", DISPATCH_PROPERTYPUT, {Variant(u"log")}), S_OK);
    EXPECT_EQ(m_stamp->UserBook().StampLogFileExt(), u"log");
    EXPECT_EQ(GetOf(*user, u"Modify"), Variant(true));
    const ComPtr<IDispatch> pictures = ObjectOf(*user, u"StampPictureFiles");
    ASSERT_TRUE(pictures);
    Variant added;
    // AddItem answers with the path it added. The same path in other letter case adds nothing and
    // answers with an empty variant, which also replaces the path left in the variable, and the
    // count stays 1.
    ASSERT_EQ(Call(*pictures, u"AddItem", DISPATCH_METHOD, {Variant(u"C:\\b.bmp")}, &added), S_OK);
    EXPECT_EQ(added, Variant(u"C:\\b.bmp"));
    ASSERT_EQ(Call(*pictures, u"AddItem", DISPATCH_METHOD, {Variant(u"c:\\B.BMP")}, &added), S_OK);
    EXPECT_TRUE(added.IsEmpty());
    EXPECT_EQ(m_stamp->UserBook().StampPictureFiles().Count(), 1);

    // The book and its engine: the engine's font object itself, not a copy.
    const ComPtr<IDispatch> book = ObjectOf(Disp(), u"StampBook");
    ASSERT_TRUE(book);
    // "*" is the answer as long as no stamp has been selected.
    EXPECT_EQ(GetOf(*book, u"SelectStamp"), Variant(u"*"));
    const ComPtr<IDispatch> engine = ObjectOf(*book, u"StampEngine");
    ASSERT_TRUE(engine);
    ASSERT_EQ(Call(*engine, u"StampCaptionText", DISPATCH_PROPERTYPUT, {Variant(u"経理部")}), S_OK);
    EXPECT_EQ(m_stamp->StampBook().StampEngine().StampCaptionText(), u"経理部");
    const ComPtr<IDispatch> dateFont = ObjectOf(*engine, u"StampDateFont");
    const ComPtr<IFont> own = m_stamp->StampBook().StampEngine().StampDateFont();
    ASSERT_TRUE(dateFont && own);
    // COM promises a stable pointer for an object only through IUnknown, so the two are compared
    // there and not by their IDispatch or IFont pointers.
    EXPECT_EQ(dateFont.As<IUnknown>(), own.As<IUnknown>());
    const ComPtr<IDispatch> wrapper = ObjectOf(*engine, u"StampDateFontObject");
    ASSERT_TRUE(wrapper);
    Variant form;
    // The text form is read once by name and once in C++. Equal texts show that the face works on
    // the engine's own wrapper.
    ASSERT_EQ(Call(*wrapper, u"SaveStream", DISPATCH_METHOD, {}, &form), S_OK);
    EXPECT_EQ(form, Variant(m_stamp->StampBook().StampEngine().StampDateFontObject().SaveStream()));

    // No host yet: no operation object to hand out.
    EXPECT_FALSE(ObjectOf(Disp(), u"HostOpe"));
    // A face keeps its add-in object alive after the last other reference.
    m_stamp = nullptr;
    EXPECT_EQ(GetOf(*engine, u"StampCaptionText"), Variant(u"経理部"));
}

TEST_F(ByName, AMembersRaisedErrorCarriesItsNumberAndDescription)
{
    // Without a seal control the engine refuses to draw, with its own number and text.
    const ComPtr<IDispatch> engine = ObjectOf(*ObjectOf(Disp(), u"StampBook"), u"StampEngine");
    // Invoke itself answers only that the member raised an error; the number and the text travel
    // in this record.
    ExcepInfo excep;
    EXPECT_EQ(Call(*engine, u"CreateStampImageFile", DISPATCH_METHOD, {Variant(u"x.png")}, nullptr, &excep),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, AddinError(0x97));
    EXPECT_EQ(excep.description, u"m_objImpreskCtl is Nothing");
}

TEST_F(ByName, TheBooksListAddsInOrderAndWritesTheDrawnEntityNameBack)
{
    const ComPtr<IDispatch> book = ObjectOf(Disp(), u"StampBook");
    Variant created;
    ASSERT_EQ(Call(*book, u"NewStamp", DISPATCH_METHOD, {Variant(u"a")}, &created), S_OK);
    EXPECT_EQ(created, Variant(true));
    const ComPtr<IDispatch> names = ObjectOf(*book, u"StampNames");
    ASSERT_TRUE(names);

    // The list writes the drawn name into this variant, so it has to be a variable of the test.
    // Call would work on a copy, which is why the call is put together by hand here.
    Variant entity(u"");
    DispParams params;
    Variant label(u"B");
    // The arguments stand in the order of the call, the label first. Exchanging them would take
    // the empty text as the label.
    params.args = {&label, &entity};
    Variant added;
    ASSERT_EQ(names->Invoke(zmtest::IdOf(*names, u"AddItem"), GUID_NULL, 0, DISPATCH_METHOD, params, &added, nullptr,
                            nullptr),
              S_OK);
    ASSERT_TRUE(added.pdispVal());
    EXPECT_FALSE(entity.bstrVal().empty());
    // The written-back name must be the one the new entry carries, not merely some text.
    EXPECT_EQ(GetOf(*added.pdispVal(), u"EntityName"), entity);
    // "B" sorts before "a"; a label taken whatever its case is refused with nothing.
    EXPECT_EQ(GetOf(*GetOf(*names, u"Item", {Variant(std::int16_t(0))}).pdispVal(), u"LabelName"), Variant(u"B"));
    // "a" is already in the list, so "A" is refused although its entity name e9 is new. The call
    // still succeeds; the refusal shows as a result without an object and as an unchanged count.
    ASSERT_EQ(Call(*names, u"AddItem", DISPATCH_METHOD, {Variant(u"A"), Variant(u"e9")}, &added), S_OK);
    EXPECT_FALSE(added.pdispVal());
    EXPECT_EQ(GetOf(*names, u"Count"), Variant(std::int16_t(2)));
    EXPECT_EQ(m_stamp->StampBook().StampNames().Count(), 2);

    // Settings the book keeps unmarked stay so by name.
    m_stamp->StampBook().StampModify(false);
    ASSERT_EQ(Call(*book, u"StampTrustID", DISPATCH_PROPERTYPUT, {Variant(u"T-1")}), S_OK);
    EXPECT_FALSE(m_stamp->StampBook().StampModify());
    ExcepInfo excep;
    // The list's face is an object, so it passes as an argument. Setup itself then finds that it
    // is no add-in object, and the mismatch comes back as a raised error instead of
    // DISP_E_TYPEMISMATCH.
    EXPECT_EQ(Call(*book, u"Setup", DISPATCH_METHOD, {Variant(names)}, nullptr, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, kErrTypeMismatch);
}

TEST_F(ByName, TheHostOperationObjectIsReachedWhileConnectedAndRefusesAfterwards)
{
    auto state = std::make_shared<zm::host::memory::HostState>();
    const ComPtr<zm::host::IHostApplication> app = zm::host::memory::MakeMemoryApplication(state);
    // The operation object lives on the test's stack and the add-in object gets its address, so
    // Disconnection has to run before the test ends.
    FakeOpe ope;
    ope.contentsName = u"報告書.docx";
    m_stamp->Connection(app, FakeComAddIn::Create(), &ope);
    const ComPtr<IDispatch> byName = ObjectOf(Disp(), u"HostOpe");
    ASSERT_TRUE(byName);
    Variant name;
    ASSERT_EQ(Call(*byName, u"ActiveContentsName", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &name), S_OK);
    EXPECT_EQ(name, Variant(u"報告書.docx"));
    // The facade's answer joins two sources: the setting in the book and the ability of the host.
    // It is true only when both are.
    EXPECT_EQ(GetOf(Disp(), u"StampVersionUpOpe"), Variant(m_stamp->StampBook().StampVersionUp() && ope.versionUp));

    m_stamp->Disconnection(0);
    ExcepInfo excep;
    // The face was taken while connected and outlives the connection. It has to notice that the
    // operation object is gone and raise an error, not call through the old address.
    EXPECT_EQ(Call(*byName, u"ActiveContentsName", DISPATCH_METHOD, {}, &name, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, kErrObjectVariableNotSet);
    EXPECT_FALSE(excep.description.empty());
}

TEST_F(ByName, AnotherAddInObjectGivenToSetupIsLetGoWithTheFacesThatTookIt)
{
    // Another add-in object, whose seal control names another user.
    const ComPtr<RecordingImpreskCtl> otherControl = RecordingImpreskCtl::Create();
    // The two controls must name different users, since the name in the view is what tells which
    // add-in object was asked.
    otherControl->fullName = u"佐藤 花子";
    CZmStamp::Factories factories = Factories();
    // The lambda holds a reference of its own to the control, so the control lives as long as the
    // factories that may still hand it out.
    factories.makeSharedComponents = [otherControl] {
        return std::make_unique<frmSharedComponents>(ComPtr<IImpreskCtl>(otherControl.Get()), [] {
            return std::make_unique<CZmStampEngine>(ComPtr<IImpreskCtl>());
        });
    };
    ComPtr<CZmStamp> other = ComPtr<CZmStamp>::Attach(new CZmStamp(nullptr, factories));
    // The view replaces #name by the full name the seal control gives, which makes the add-in
    // object in use visible in a text.
    m_stamp->StampNameText(u"#name");
    {
        // The block ends the life of the two faces and of the variant. What Setup was given is
        // held no longer than the faces that took it, so they have to go before the last check.
        const ComPtr<IDispatch> book = ObjectOf(Disp(), u"StampBook");
        const ComPtr<IDispatch> engine = ObjectOf(*book, u"StampEngine");
        // The cast settles which base of the object supplies the IDispatch: the one of the add-in
        // interface.
        const Variant site(ComPtr<IDispatch>(static_cast<_CZmStamp*>(other.Get())));
        ASSERT_EQ(Call(*book, u"Setup", DISPATCH_METHOD, {site}), S_OK);
        ASSERT_EQ(Call(*engine, u"Setup", DISPATCH_METHOD, {site}), S_OK);
        EXPECT_EQ(GetOf(*engine, u"StampNameView"), Variant(u"佐藤 花子"));
    }
    // The variant held a reference too, so letting the object go has its effect only here, after
    // the block.
    other = nullptr;
    // The book and its engine ask their own add-in object again, not the one gone.
    EXPECT_EQ(m_stamp->StampNameView(), u"鈴木 一郎");
}

TEST_F(ByName, AFontWrapperRunsTheFontDialogOfTheSharedFormAndGivesTheColourBack)
{
    const auto dialogs = std::make_shared<zm::ui::ScriptedCommonDialogs>();
    // The scripted dialogs stand in for the real ones until this object leaves scope, so no window
    // opens during the test.
    zm::system::ScopedPort<zm::ui::CommonDialogPort> scoped{dialogs};
    // One answer is queued for the one dialog that is shown. The second ShowFontDialog call below
    // is refused over its argument before a dialog is needed.
    dialogs->QueueFont(zm::ui::FontChoice{u"IPAMincho", 20, true, false, false, false, 0x00FF0000});
    const ComPtr<IDispatch> dialog = ObjectOf(*ObjectOf(Disp(), u"SharedComponents"), u"CommonDialog1");
    ASSERT_TRUE(dialog);
    const ComPtr<IDispatch> wrapper =
        ObjectOf(*ObjectOf(*ObjectOf(Disp(), u"StampBook"), u"StampEngine"), u"StampDateFontObject");

    Variant target(dialog);
    // The starting colour differs from the queued one, so the check below can tell a written-back
    // colour from one left alone.
    Variant color(std::int32_t(0x000000FF));
    DispParams params;
    // Both arguments are passed by address, because the second is also an output: the dialog's
    // colour comes back through it.
    params.args = {&target, &color};
    Variant chosen;
    ASSERT_EQ(wrapper->Invoke(zmtest::IdOf(*wrapper, u"ShowFontDialog"), GUID_NULL, 0, DISPATCH_METHOD, params, &chosen,
                              nullptr, nullptr),
              S_OK);
    EXPECT_EQ(chosen, Variant(true));
    EXPECT_EQ(color, Variant(std::int32_t(0x00FF0000)));
    // The text form carries the name, the size and the four switches in the order of the queued
    // choice. The colour is not part of it and comes back through the argument alone.
    EXPECT_EQ(m_stamp->StampBook().StampEngine().StampDateFontObject().SaveStream(),
              u"IPAMincho,20,True,False,False,False");
    // What the dialog was asked with is readable by name afterwards.
    EXPECT_EQ(GetOf(*dialog, u"FontName"), Variant(u"IPAMincho"));
    // Anything but the shared form's dialog is refused as that argument.
    unsigned argErr = 9;
    // The wrapper is a valid object of the wrong kind, so this tests for the dialog itself and not
    // just for any object.
    EXPECT_EQ(Call(*wrapper, u"ShowFontDialog", DISPATCH_METHOD, {Variant(wrapper), Variant(std::int32_t(0))}, nullptr,
                   nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
}

// Shape ids by name are the host operation object's own answer (the floating
// shapes' ids, then 0), on the add-in object and on its operation face.
class ShapeIdsByName : public ByName, public ::testing::WithParamInterface<std::vector<std::int32_t>> {};

TEST_P(ShapeIdsByName, AreTheOperationObjectsAnswer)
{
    auto state = std::make_shared<zm::host::memory::HostState>();
    state->word = std::make_shared<zm::host::memory::WordDocumentData>();
    for (std::int32_t id : GetParam()) {
        auto shape = std::make_shared<zm::host::memory::ShapeData>();
        shape->id = id;
        shape->alternativeText = u"Perlinde.dom.yamada.承認";
        // The shapes differ in their ids alone, so the comparison rests on the ids and their
        // order.
        shape->width = shape->height = 36;
        state->word->shapes->items.push_back(shape);
    }
    const ComPtr<zm::host::IHostApplication> app = zm::host::memory::MakeMemoryApplication(state);
    CZmStampOpeWord ope;
    // The operation object needs the host and its add-in object before the connection hands it on.
    ope.Setup(app, m_stamp.Get());
    m_stamp->Connection(app, FakeComAddIn::Create(), &ope);

    const std::vector<std::int32_t> direct = m_stamp->GetShapeIDs();
    std::vector<std::int32_t> expected = GetParam();
    // The closing 0 belongs to the answer: {4, 9, 17} is expected as {4, 9, 17, 0} and a document
    // without shapes as {0}, so the array by name has at least one element.
    expected.push_back(0);
    EXPECT_EQ(direct, expected);
    const ComPtr<IDispatch> opeFace = ObjectOf(Disp(), u"HostOpe");
    ASSERT_TRUE(opeFace);
    // The same member is reached on two objects, the add-in object and its operation face, and
    // both have to agree with the direct C++ call.
    for (IDispatch* d : {&Disp(), opeFace.Get()}) {
        Variant ids;
        ASSERT_EQ(Call(*d, u"GetShapeIDs", DISPATCH_METHOD, {}, &ids), S_OK);
        EXPECT_EQ(ids.vt(), VT_ARRAY | VT_I4);
        EXPECT_EQ(ids.lArray(), direct);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ShapeIdsByName,
                         ::testing::Values(std::vector<std::int32_t>{}, std::vector<std::int32_t>{4},
                                           std::vector<std::int32_t>{4, 9, 17}));

// The lists' FetchCollection is the list's own collection by name: entries in
// the list's order, found by 1-based position or by key whatever its case.
TEST_F(ByName, TheStampListsCollectionIsTheListItselfInOrder)
{
    std::u16string entity;
    // AddItem takes the entity name by reference and writes the drawn name back. It is emptied for
    // each entry, since the name drawn for the one before would otherwise be passed in as the next
    // one's own.
    for (const char16_t* name : {u"b", u"A", u"経理"})
        m_stamp->StampBook().StampNames().AddItem(name, entity = u"");
    const ComPtr<IDispatch> names = ObjectOf(*ObjectOf(Disp(), u"StampBook"), u"StampNames");
    const ComPtr<IDispatch> items = ObjectOf(*names, u"FetchCollection");
    ASSERT_TRUE(items);

    const Collection& own = m_stamp->StampBook().StampNames().FetchCollection();
    // The collection counts in 32 bits, while the list's own Count answers in 16. Variants are
    // compared with their type, so the width has to be right.
    EXPECT_EQ(GetOf(*items, u"Count"), Variant(std::int32_t(own.Count())));
    std::vector<std::u16string> labels;
    for (std::int32_t i = 1; i <= own.Count(); ++i)
        labels.push_back(GetOf(*GetOf(*items, u"Item", {Variant(i)}).pdispVal(), u"LabelName").bstrVal());
    // The expected order is read from the C++ collection itself; the literal list below then fixes
    // what that order is, whatever order the names were added in.
    std::vector<std::u16string> expected;
    for (const Collection::Entry& entry : own)
        expected.push_back(SortedCollection::As<_CZmStampName>(entry.item)->LabelName());
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"A", u"b", u"経理"}));
    // Item is the default member, and takes a key whatever its letter case.
    Variant key(u"B");
    DispParams params;
    params.args = {&key};
    Variant byKey;
    ASSERT_EQ(items->Invoke(DISPID_VALUE, GUID_NULL, 0, DISPATCH_PROPERTYGET, params, &byKey, nullptr, nullptr), S_OK);
    EXPECT_EQ(GetOf(*byKey.pdispVal(), u"LabelName"), Variant(u"b"));

    // Not a copy: what the list adds later is there, and the face keeps the list alive.
    m_stamp->StampBook().StampNames().AddItem(u"c", entity = u"");
    m_stamp = nullptr;
    // Three names from the start and the "c" added after the face was taken.
    EXPECT_EQ(GetOf(*items, u"Count"), Variant(std::int32_t(4)));
}

TEST_F(ByName, ThePictureListsCollectionHoldsThePathsInOrder)
{
    // The paths are added in reverse, so position 1 answering with the path of a.bmp shows that
    // the list sorts them.
    for (const char16_t* path : {u"C:\\z.bmp", u"C:\\a.bmp"})
        m_stamp->UserBook().StampPictureFiles().AddItem(path);
    const ComPtr<IDispatch> items =
        ObjectOf(*ObjectOf(*ObjectOf(Disp(), u"UserBook"), u"StampPictureFiles"), u"FetchCollection");
    ASSERT_TRUE(items);
    EXPECT_EQ(GetOf(*items, u"Count"), Variant(std::int32_t(2)));
    EXPECT_EQ(GetOf(*items, u"Item", {Variant(std::int32_t(1))}), Variant(u"C:\\a.bmp"));
    // The key may differ in letter case, but the answer is the path as it was stored.
    EXPECT_EQ(GetOf(*items, u"Item", {Variant(u"c:\\Z.BMP")}), Variant(u"C:\\z.bmp"));
}

// For Each by name: _NewEnum (found by its name, called as a script engine
// calls it) hands out the same items in the same order as Item(1..Count), and
// keeps the list alive once everything else is let go.
struct WalkCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and work through
    // the stamp they are given.
    void (*fill)(CZmStamp& stamp);
    std::vector<std::u16string> path;   // getters from the add-in object to the list
    std::vector<std::u16string> expected;
};

// gtest uses this to print the parameter, which gives a readable name in place of the bytes of the
// struct.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// An entry face by its label, a path as itself.
std::u16string Shown(const Variant& item)
{
    // Stamp names come as objects and picture paths as texts. Reducing both to a text lets one
    // test body compare either kind of list.
    return item.vt() == VT_DISPATCH ? zmtest::GetByName(*item.pdispVal(), u"LabelName").bstrVal() : item.bstrVal();
}

class ForEachWalk : public ByName, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ForEachWalk, YieldsTheItemsInOrder)
{
    GetParam().fill(*m_stamp);
    ComPtr<IDispatch> list(&Disp());
    // Each getter is asked on the object the previous one gave. For StampNames the way goes from
    // the add-in object to the book and on to its list.
    for (const std::u16string& getter : GetParam().path) list = ObjectOf(*list, getter);
    const ComPtr<IDispatch> items = ObjectOf(*list, u"FetchCollection");
    ASSERT_TRUE(items);
    // Read by position before anything is released; the walk is later compared with this order.
    std::vector<std::u16string> byPosition;
    const std::int32_t count = GetOf(*items, u"Count").lVal();
    for (std::int32_t i = 1; i <= count; ++i) byPosition.push_back(Shown(GetOf(*items, u"Item", {Variant(i)})));
    EXPECT_EQ(byPosition, GetParam().expected);

    std::vector<DISPID> ids;
    ASSERT_EQ(items->GetIDsOfNames(GUID_NULL, {u"_NewEnum"}, 0, ids), S_OK);
    ASSERT_EQ(ids, std::vector<DISPID>{DISPID_NEWENUM});
    DispParams none;
    Variant newEnum;
    // Script engines send the method and the get flag together when they ask for the enumerator,
    // so this pair has to be accepted.
    ASSERT_EQ(items->Invoke(DISPID_NEWENUM, GUID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, &newEnum,
                            nullptr, nullptr),
              S_OK);
    ASSERT_EQ(newEnum.vt(), VT_UNKNOWN);
    ComPtr<IEnumVARIANT> walker;
    // The result is a bare IUnknown, and the walking methods are reached only after asking it for
    // IEnumVARIANT.
    ASSERT_EQ(newEnum.punkVal()->QueryInterface(walker.Put()), S_OK);

    // Only the enumerator is left holding the list.
    newEnum = Variant();
    list = nullptr;
    m_stamp = nullptr;
    std::vector<std::u16string> walked;
    Variant item;
    ULONG fetched = 0;
    // Next answers S_OK only when it delivered as many items as were asked for. At the end it
    // answers something else and sets fetched to 0, and an empty list ends the loop on the first
    // call.
    while (walker->Next(1, &item, &fetched) == S_OK) {
        ASSERT_EQ(fetched, 1u);
        walked.push_back(Shown(item));
    }
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(walked, byPosition);
    // Again from the start, asking for one more than there are.
    ASSERT_EQ(walker->Reset(), S_OK);
    // One place more than there are items: for three names four are asked for, three arrive and
    // the answer is S_FALSE. It also gives the empty list a buffer with one element.
    std::vector<Variant> all(byPosition.size() + 1);
    EXPECT_EQ(walker->Next(ULONG(all.size()), all.data(), &fetched), S_FALSE);
    // Fatal on failure, because the loop after it reads as many items as were reported.
    ASSERT_EQ(fetched, byPosition.size());
    for (std::size_t i = 0; i < byPosition.size(); ++i) EXPECT_EQ(Shown(all[i]), byPosition[i]);
}

// Both filled lists are added out of order, so the expected order cannot come from the order of
// adding. The empty list covers a walk that ends at once.
INSTANTIATE_TEST_SUITE_P(
    Lists, ForEachWalk,
    ::testing::Values(
        WalkCase{"StampNames",
                 [](CZmStamp& stamp) {
                     std::u16string entity;
                     for (const char16_t* name : {u"b", u"A", u"経理"})
                         stamp.StampBook().StampNames().AddItem(name, entity = u"");
                 },
                 {u"StampBook", u"StampNames"},
                 {u"A", u"b", u"経理"}},
        WalkCase{"EmptyStampNames", [](CZmStamp&) {}, {u"StampBook", u"StampNames"}, {}},
        WalkCase{"PictureFiles",
                 [](CZmStamp& stamp) {
                     for (const char16_t* path : {u"C:\\z.bmp", u"C:\\a.bmp"})
                         stamp.UserBook().StampPictureFiles().AddItem(path);
                 },
                 {u"UserBook", u"StampPictureFiles"},
                 {u"C:\\a.bmp", u"C:\\z.bmp"}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

struct MissingItemCase {
    const char* name;
    // The type decides how the item is looked for: a text is a key and a number is a position.
    Variant indexOrKey;
    HRESULT number;
};

void PrintTo(const MissingItemCase& c, std::ostream* os) { *os << c.name; }

class MissingItems : public ByName, public ::testing::WithParamInterface<MissingItemCase> {};

TEST_P(MissingItems, RaiseTheCollectionsErrorSayingWhatWasAsked)
{
    std::u16string entity;
    // With one entry in the list, 1 is the sole valid position and "A" the sole key.
    m_stamp->StampBook().StampNames().AddItem(u"A", entity);
    const ComPtr<IDispatch> items = ObjectOf(*ObjectOf(*ObjectOf(Disp(), u"StampBook"), u"StampNames"), u"FetchCollection");
    ASSERT_TRUE(items);
    ExcepInfo excep;
    // The text set beforehand must survive, as a failing call may not write a result.
    Variant result(u"untouched");
    EXPECT_EQ(Call(*items, u"Item", DISPATCH_PROPERTYGET, {GetParam().indexOrKey}, &result, &excep), DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, GetParam().number);
    EXPECT_FALSE(excep.description.empty());
    EXPECT_EQ(result, Variant(u"untouched"));
}

// Every number misses the range 1 to 1 and raises the subscript error, whatever its numeric type:
// 0, the 16-bit 2 and the floating-point -1.0. A text that matches no entry, the empty one
// included, raises the illegal-call error. Null is neither number nor text and raises the type
// mismatch, again as the member's error and not as a refused argument.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingItems,
    ::testing::Values(MissingItemCase{"UnknownKey", Variant(u"Z"), CTL_E_ILLEGALFUNCTIONCALL},
                      MissingItemCase{"EmptyKey", Variant(u""), CTL_E_ILLEGALFUNCTIONCALL},
                      MissingItemCase{"PositionZero", Variant(std::int32_t(0)), CTL_E_SUBSCRIPTOUTOFRANGE},
                      MissingItemCase{"PastTheEnd", Variant(std::int16_t(2)), CTL_E_SUBSCRIPTOUTOFRANGE},
                      MissingItemCase{"Negative", Variant(-1.0), CTL_E_SUBSCRIPTOUTOFRANGE},
                      MissingItemCase{"NotANumberOrKey", Variant::Null(), kErrTypeMismatch}),
    [](const ::testing::TestParamInfo<MissingItemCase>& info) { return std::string(info.param.name); });

} // namespace
