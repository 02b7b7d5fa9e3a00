/*
 * Lets programs read and change the user settings by member name. A face either makes a settings
 * object of its own or borrows one from an owner it holds a reference to. Both kinds then work
 * through the same m_settings reference, so the rows need not tell them apart. A call by name
 * finds its row in the table, and the row's function reaches the settings through Settings().
 */
#include "addin/stamp_book_user_face.h"

#include "addin/dispatch_rows.h"
#include "addin/picture_files_face.h"

// The outer object is not used. m_own is declared before m_settings in the class, so it is already
// filled when the reference is bound; swapping the two members would read m_own before it exists.
StampBookUserFace::StampBookUserFace(ComModule* module, IUnknown*)
    : DispatchedObject(module), m_own(std::make_unique<CZmStampBookUser>()), m_settings(*m_own)
{
}

StampBookUserFace::StampBookUserFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampBookUser& settings)
    : DispatchedObject(module), m_owner(std::move(owner)), m_settings(settings)
{
}

StampBookUserFace::~StampBookUserFace() = default;

ComPtr<IDispatch> StampBookUserFace::StampPictureFilesFace()
{
    // The picture list is part of the settings, so its face gets a counted reference to this one,
    // which in turn holds the settings or their owner. Attach takes over the reference the new
    // object starts with instead of adding another.
    return ComPtr<IDispatch>::Attach(new PictureFilesFace(
        ModuleOf(), ComPtr<IUnknown>(static_cast<_CZmStampBookUser*>(this)), m_settings.StampPictureFiles()));
}

namespace {

using F = StampBookUserFace;
constexpr auto Get = DispatchAccess::Get;
constexpr auto Method = DispatchAccess::Method;

// self is the face as the row macros name it in the functions they build, so what is passed here
// is an expression run at each call, not a value.
#define ZM_USER_PROP(id, Name, Type) ZM_ROW_PROP(id, Name, Type, self.Settings())
#define ZM_USER_READ(id, Name, Type) ZM_ROW_GET(id, Name, Type, self.Settings())
#define ZM_USER_METHOD(id, Name) ZM_ROW_DO(id, Name, self.Settings())

using Text = std::u16string;
using I2 = std::int16_t;

// Identifiers follow the member order.
const DispatchRow<F> kRows[] = {
    {1, u"DateFormatFilePath", Method, [](F& f, DispatchCall& c) { c.Return(Variant(f.Settings().DateFormatFilePath())); },
     {}, VT_BSTR},
    ZM_USER_PROP(2, Modify, bool),
    ZM_USER_PROP(3, StampProtectConfirm, bool),
    ZM_USER_PROP(4, StampVersionUpConfirm, bool),
    ZM_USER_PROP(5, StampVersionUpProtectConfirm, bool),
    ZM_USER_PROP(6, StampInline, bool),
    ZM_USER_PROP(7, StampBehindText, bool),
    ZM_USER_PROP(8, StampHorzPosition, I2),
    ZM_USER_PROP(9, StampVertPosition, I2),
    ZM_USER_PROP(10, StampLog, bool),
    ZM_USER_PROP(11, StampLogFolderPath, Text),
    ZM_USER_PROP(12, StampLogFilePrefix, Text),
    ZM_USER_PROP(13, StampLogFileDateFormat, Text),
    ZM_USER_PROP(14, StampLogFileExt, Text),
    ZM_USER_PROP(15, StampActionTargetClear, bool),
    ZM_USER_PROP(16, StampActionPropertyConfirm, bool),
    ZM_USER_PROP(17, IgnoreErrorBuildToolbar, bool),
    ZM_USER_PROP(18, SkipBuildToolbar, bool),
    ZM_USER_PROP(19, ReadOnlyCheck, bool),
    ZM_USER_PROP(20, StampOutOfPos01, bool),
    ZM_USER_READ(21, StampLogFilePath, Text),
    {22, u"StampPictureFiles", Get, [](F& f, DispatchCall& c) { c.Return(Variant(f.StampPictureFilesFace())); }, {},
     VT_DISPATCH},
    ZM_USER_READ(23, EditFlagUserOption, bool),
    ZM_USER_READ(24, EditFlagUserOptionAddInfo, bool),
    ZM_USER_READ(25, EditFlagSmartTag, bool),
    ZM_USER_READ(26, EditFlagDesign, bool),
    ZM_USER_READ(27, EditFlagDesignSlider, bool),
    ZM_USER_READ(28, EditFlagDesignStampPicture, bool),
    ZM_USER_READ(29, EditFlagSecurety, bool),
    ZM_USER_READ(30, EditFlagStampOption, bool),
    ZM_USER_READ(31, EditFlagStampName, bool),
    ZM_USER_READ(32, EditFlagStampNameSelector, bool),
    ZM_USER_READ(33, EditFlagTBStampButton, bool),
    ZM_USER_READ(34, EditFlagTBDocPropButton, bool),
    ZM_USER_READ(35, EditFlagTBStampInfoButton, bool),
    ZM_USER_READ(36, EditFlagTBProtectButton, bool),
    ZM_USER_PROP(37, DocPropAddInfoTypes, Text),
    ZM_USER_PROP(38, NetworkAdapterName, Text),
    ZM_USER_PROP(39, NetworkAdapterMAC, Text),
    ZM_USER_METHOD(40, Save),
    ZM_USER_METHOD(41, Load),
};

} // namespace

const DispatchTable<StampBookUserFace>& StampBookUserFace::DispatchMembers()
{
    // Built on the first call and then shared by the faces of this class; C++ makes sure that two
    // threads calling at once still build it only once.
    static const DispatchTable<StampBookUserFace> table{
        {IID__CZmStampBookUser, u"_CZmStampBookUser", u"The user's own settings"}, kRows};
    return table;
}
