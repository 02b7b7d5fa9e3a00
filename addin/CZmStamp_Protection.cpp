// Document protection and row locks of the add-in object: the host's
// protection through the host operation object, and the custom document
// properties that remember how to undo it ("@_SPP", "@_RLP" + row, "@_RLD").
//
// Passwords pass through here decoded; none of them ever goes into an error
// text, a message or the log: the error box shows only the host's own text.
#include "addin/CZmStamp.h"

#include "addin/CZm_DocProps_Custom.h"
#include "addin/hosts/IZmStampOpe.h"

#include "stampbook/CZmStampError.h"

#include "platform/com/com_error.h"
#include "platform/registry/registry_key.h"
#include "platform/system/clock.h"

#include <string>

namespace {

constexpr char16_t kStampProtectPasswordProp[] = u"@_SPP";
constexpr char16_t kRowLockPasswordProp[] = u"@_RLP";
constexpr char16_t kRowLockDateProp[] = u"@_RLD";
constexpr std::int32_t kTypeDate = 3;

// The installation's row-lock password: a value under the add-in's key of the
// machine hive, written by an administrator. Installations that exchange
// row-locked workbooks set the same value; without one the add-in uses the
// value every installation had built in, so stored workbooks still open.
constexpr char16_t kSettingsKey[] = u"Software\\Zelmarc\\Perlinde";
constexpr char16_t kRowLockPasswordValue[] = u"StampProtectPassword_RowLock";
constexpr char16_t kDefaultRowLockPassword[] = u"Quiet.Morning7";

constexpr char16_t kProtectLocation[] = u"CZmStamp.DocProtect/Protect";
constexpr char16_t kProtectPropsLocation[] = u"CZmStamp.DocProtect/SetDocProps";
constexpr char16_t kLockRowLocation[] = u"CZmStamp.DocLockRow";
constexpr char16_t kUnlockRowLocation[] = u"CZmStamp.DocUnlockRow";
constexpr char16_t kRestoreLocation[] = u"CZmStamp.RestoreDocProtection";

// Row 12 gives "@_RLP12", so rows never share a stored password. Digits and the minus sign are
// ASCII, so widening them character by character is exact.
std::u16string RowLockPasswordName(std::int16_t nRow)
{
    std::string digits = std::to_string(nRow);
    return kRowLockPasswordProp + std::u16string(digits.begin(), digits.end());
}

void Report(const ComError& e, const char16_t* location)
{
    CZmStampError().ExceptionalMessage(e, location);
}

} // namespace

// A new wrapper is bound to the host's document on each call, so nothing stays tied to a document
// used earlier. The member name is passed on for the error text, and SetDoc throws when the host
// returns no document.
CZm_DocProps_Custom CZmStamp::DocPropsCustom(const char16_t* member)
{
    CZm_DocProps_Custom objDocProps;
    objDocProps.SetDoc(ConnectedOpe(member).DocumentObject());
    return objDocProps;
}

// The stored password is deleted only after the host accepted the unprotect. A refused attempt
// leaves it in place, and PowerUnprotect relies on that for its second try. Host errors go through
// to the caller.
Variant CZmStamp::DocUnprotect(const std::u16string& strUnprotectPassword)
{
    const bool ok = ConnectedOpe(u"DocUnprotect").Unprotect(strUnprotectPassword);
    if (ok)
        ClearDocProps_StampProtectPassword();
    return Variant(ok);
}

// The two steps fail separately. When protecting fails, no password is stored for a document that
// is still open. When storing fails, the document stays protected and the error is shown under its
// own location. An empty password stores nothing, because ResetDocProp refuses empty text.
void CZmStamp::DocProtect(const std::u16string& strStampProtectPassword)
{
    try {
        ConnectedOpe(u"DocProtect").Protect(strStampProtectPassword);
    } catch (const ComError& e) {
        Report(e, kProtectLocation);
        return;
    }
    try {
        SetDocProps_StampProtectPassword(strStampProtectPassword);
    } catch (const ComError& e) {
        Report(e, kProtectPropsLocation);
    }
}

// Tries the selected stamp's password, then the one stored in the document, then the row-lock
// password. On true, strUnprotectPassword holds the one that worked; Stamp uses it to protect the
// document again and to tell whether the document was row-locked. On false it holds the last one
// that was refused.
bool CZmStamp::PowerUnprotect(const std::u16string& strStampProtectPassword, std::u16string& strUnprotectPassword)
{
    strUnprotectPassword = strStampProtectPassword;
    if (DocUnprotect(strUnprotectPassword).ToBool())
        return true;
    strUnprotectPassword = GetDocProps_StampProtectPassword();
    if (DocUnprotect(strUnprotectPassword).ToBool())
        return true;
    // Only a host that locks rows is ever handed the row-lock password.
    if (!ConnectedOpe(u"PowerUnprotect").IsEnabledStampProtectRowLock())
        return false;
    strUnprotectPassword = StampProtectPassword_RowLock();
    return DocUnprotect(strUnprotectPassword).ToBool();
}

bool CZmStamp::DocUnlockRow(std::int16_t nRow)
{
    bool ok = false;
    try {
        // The result is kept before the property is cleared, so an error while clearing is
        // reported but the row still counts as unlocked.
        ok = ConnectedOpe(u"DocUnlockRow").UnlockRow(nRow);
        if (ok)
            ClearDocProps_RowLockPassword(nRow);
    } catch (const ComError& e) {
        Report(e, kUnlockRowLocation);
    }
    return ok;
}

Variant CZmStamp::DocLockRow()
{
    std::int16_t row = 0;
    try {
        row = ConnectedOpe(u"DocLockRow").LockRow();
        // A row of 0 or less means that nothing was locked, so nothing is recorded. If recording
        // fails, the row number is still returned, because the lock itself stands.
        if (row > 0)
            SetDocProps_RowLockPassword(row, RowLockPassword());
    } catch (const ComError& e) {
        Report(e, kLockRowLocation);
    }
    return Variant(row);
}

std::u16string CZmStamp::StampProtectPassword_RowLock()
{
    RegistryKey key;
    ComResult opened = RegistryKey::Open(HKEY_LOCAL_MACHINE, kSettingsKey, KEY_READ, key);
    std::u16string password;
    // A failed open takes the place of the read result, so the checks below handle a missing key
    // and a failed read alike.
    ComResult read = opened ? key.QueryString(kRowLockPasswordValue, password) : opened;
    if (read && !password.empty())
        return password;
    // Only REGDB_E_KEYMISSING or an empty value leads to the built-in password. Other failures are
    // raised, since falling back silently would protect workbooks with a password the other
    // installations do not share.
    if (!read && read.hr != REGDB_E_KEYMISSING)
        throw ComError(read.hr,
                       u"The row-lock password of this installation (value " + std::u16string(kRowLockPasswordValue) +
                           u" of HKEY_LOCAL_MACHINE\\" + kSettingsKey + u") cannot be read: " + read.description +
                           u" Ask the administrator to set it again as a string.",
                       u"CZmStamp.StampProtectPassword_RowLock");
    return kDefaultRowLockPassword;
}

// Stamp name "A" with password "b" gives "A.b". This is the text recorded for a single row; the
// document itself is protected with StampProtectPassword_RowLock.
std::u16string CZmStamp::RowLockPassword()
{
    return StampName() + u"." + StampProtectPassword();
}

void CZmStamp::ClearDocProps_RowLockDate()
{
    DocPropsCustom(u"ClearDocProps_RowLockDate").DeleteIfExisting(kRowLockDateProp);
}

void CZmStamp::SetDocProps_RowLockDate(DATE dateRowLockDate)
{
    DocPropsCustom(u"SetDocProps_RowLockDate")
        .ResetDocProp(kRowLockDateProp, kTypeDate, Variant::Date(dateRowLockDate), false, Variant(u""));
}

DATE CZmStamp::GetDocProps_RowLockDate()
{
    return DocPropsCustom(u"GetDocProps_RowLockDate").GetDocPropDate(kRowLockDateProp);
}

// The answer is text, not a bool. A missing property, or one that does not hold a date, reads as 0
// and gives "False".
std::u16string CZmStamp::IsRowLockDoc()
{
    return GetDocProps_RowLockDate() > 0 ? u"True" : u"False";
}

void CZmStamp::ClearDocProps_RowLockPassword(std::int16_t nRow)
{
    DocPropsCustom(u"ClearDocProps_RowLockPassword").DeleteIfExisting(RowLockPasswordName(nRow));
}

// The date written after the password is what makes IsRowLockDoc answer "True". Locking another
// row later moves it to the newer time.
void CZmStamp::SetDocProps_RowLockPassword(std::int16_t nRow, const std::u16string& strRowLockPassword)
{
    DocPropsCustom(u"SetDocProps_RowLockPassword").SetDocPropPasswordString(RowLockPasswordName(nRow), strRowLockPassword);
    SetDocProps_RowLockDate(zm::system::Clock::Current()->NowDate());
}

std::u16string CZmStamp::GetDocProps_RowLockPassword(std::int16_t nRow)
{
    return DocPropsCustom(u"GetDocProps_RowLockPassword").GetDocPropPasswordString(RowLockPasswordName(nRow));
}

void CZmStamp::ClearDocProps_StampProtectPassword()
{
    DocPropsCustom(u"ClearDocProps_StampProtectPassword").DeleteIfExisting(kStampProtectPasswordProp);
}

void CZmStamp::SetDocProps_StampProtectPassword(const std::u16string& strPassword)
{
    DocPropsCustom(u"SetDocProps_StampProtectPassword").SetDocPropPasswordString(kStampProtectPasswordProp, strPassword);
}

std::u16string CZmStamp::GetDocProps_StampProtectPassword()
{
    return DocPropsCustom(u"GetDocProps_StampProtectPassword").GetDocPropPasswordString(kStampProtectPasswordProp);
}

// Returns the coded text as stored. It has to be read before the document is unprotected, because
// a successful DocUnprotect deletes the property. A failure gives empty text, which
// RestoreDocProtection takes as nothing to write back.
std::u16string CZmStamp::KeepDocProps_StampProtectPassword()
{
    try {
        return DocPropsCustom(u"KeepDocProps_StampProtectPassword").GetDocPropString(kStampProtectPasswordProp);
    } catch (const ComError& e) {
        Report(e, u"CZmStamp.KeepDocProps_StampProtectPassword");
        return {};
    }
}

// Runs after Stamp has already reported its own error, so a host error here is shown and goes no
// further. The password is the one that opened the document, which brings back the protection it
// had before.
void CZmStamp::RestoreDocProtection(const std::u16string& strUnprotectPassword, const std::u16string& strKeptCode)
{
    try {
        IZmStampOpe& ope = ConnectedOpe(u"RestoreDocProtection");
        // Protected again already: the action's own protection step ran.
        if (ope.IsProtected())
            return;
        ope.Protect(strUnprotectPassword);
        // The text goes back as it was stored, never decoded on the way.
        if (!strKeptCode.empty())
            DocPropsCustom(u"RestoreDocProtection").SetDocPropString(kStampProtectPasswordProp, strKeptCode);
    } catch (const ComError& e) {
        Report(e, kRestoreLocation);
    }
}
