/*
 * Shows the add-in's title and version, and starts the System Information program on request.
 * Design lays out the fixed parts and Form_Load fills in the texts. StartSysInfo looks for the
 * program through GetKeyValue in two registry places, then in two folders named by environment
 * variables. Finding nothing, a failed start and an exception all lead to the same message.
 */
#include "dialogs/frmAbout.h"

#include "dialogs/addin_icon_image.h"
#include "platform/fso/native_path.h"
#include "platform/registry/registry_key.h"
#include "platform/system/environment.h"
#include "platform/system/process_launcher.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "stampbook/CZm_FileSystem.h"
#include "stampbook/modZmStamp.h"

namespace {

using namespace zm::forms;

constexpr char16_t kCaptionSuffix[] = u"のﾊﾞｰｼﾞｮﾝ情報";
constexpr char16_t kVersionPrefix[] = u"ﾊﾞｰｼﾞｮﾝ ";
constexpr char16_t kSysInfoUnavailable[] = u"現時点ではｼｽﾃﾑ情報を使用できません";

constexpr char16_t kSysInfoKey[] = u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char16_t kSysInfoValue[] = u"PATH";
// This value names a folder, so kSysInfoProgram is appended to it, while the value under
// kSysInfoKey is used as the whole program path.
constexpr char16_t kSysInfoLocationKey[] = u"SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr char16_t kSysInfoLocationValue[] = u"MSINFO";
constexpr char16_t kSysInfoProgram[] = u"\\MSINFO32.EXE";
constexpr char16_t kSystemRootProgram[] = u"\\System32\\MSINFO32.EXE";
constexpr char16_t kCommonFilesProgram[] = u"\\Microsoft Shared\\MSInfo\\MSINFO32.EXE";

// A value read from the registry is refused when it does not fit the buffer the system reads into.
constexpr std::size_t kValueBufferLength = 1024;

// The etched separator's colours: button shadow grey above white.
constexpr std::uint32_t kShadowGrey = 0x808080;
constexpr std::uint32_t kHighlightWhite = 0xFFFFFF;

} // namespace

frmAbout::frmAbout() : Form(u"frmAbout")
{
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdSysInfo.Click = [this] { cmdSysInfo_Click(); };
}

void frmAbout::Design()
{
    ClientSize(5730, 2820);
    SetBorder(BorderStyle::FixedDialog, false);
    CentreOnScreen(true);
    picIcon.Move(240, 240, 540, 540);
    auto icon = AddInIconImage();
    picIcon.Picture(PictureBytes(icon.begin(), icon.end()));
    lblTitle.Move(1050, 240, 3885, 240);
    lblVersion.Move(1050, 600, 3885, 225);
    // The lines lie 15 twips apart (1680 and 1695), one pixel at 96 dpi, so they read as a single
    // groove across the full width of 5730.
    Line1_0.Set(0, 1680, 5730, 1680, kShadowGrey);
    Line1_1.Set(0, 1695, 5730, 1695, kHighlightWhite);
    cmdOK.Caption(u"OK");
    cmdOK.Move(4200, 1800, 1305, 315);
    cmdOK.TabIndex(0);
    cmdSysInfo.Caption(u"ｼｽﾃﾑ情報(&S)...");
    cmdSysInfo.Move(4200, 2160, 1305, 315);
    cmdSysInfo.TabIndex(1);
    SetDefaultButton(&cmdOK);
    // The same button serves as default and cancel, so Enter and Esc both close the box.
    SetCancelButton(&cmdOK);
}

std::u16string frmAbout::VersionText(int major, int minor, int revision)
{
    // std::to_string yields char text, which has to become UTF-16 before joining: 2, 0 and 13 give
    // "ﾊﾞｰｼﾞｮﾝ 2.0.13".
    auto n = [](int v) { return zm::text::FromUtf8(std::to_string(v)); };
    return kVersionPrefix + n(major) + u"." + n(minor) + u"." + n(revision);
}

void frmAbout::Form_Load()
{
    Caption(std::u16string(kZmStampTitle) + kCaptionSuffix);
    lblTitle.Caption(kZmStampTitle);
    lblVersion.Caption(VersionText(ARDELIX_VERSION_MAJOR, ARDELIX_VERSION_MINOR, ARDELIX_VERSION_REVISION));
}

void frmAbout::cmdOK_Click() { Unload(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

bool frmAbout::GetKeyValue(RegRoot KeyRoot, const std::u16string& KeyName, const std::u16string& SubKeyRef,
                           std::u16string& KeyVal)
{
    // Read access is all a lookup needs; asking for write access would fail for a user who
    // may not change HKEY_LOCAL_MACHINE and hide a value that is there.
    RegistryKey key;
    if (!RegistryKey::Open(KeyRoot, KeyName, KEY_READ, key).Succeeded()) {
        KeyVal.clear();
        return false;
    }
    RegValue value;
    // A text of 1023 units passes and one of 1024 is refused. The length is tested before a
    // closing NUL is dropped below, so such a NUL counts towards it.
    if (!key.QueryValue(SubKeyRef, value).Succeeded() || value.text.size() >= kValueBufferLength) {
        KeyVal.clear();
        return false;
    }
    if (value.IsString()) {
        std::u16string text = value.text;
        // A stored string may carry its terminator. Left in, it would end up in the middle of the
        // path once StartSysInfo appends the program name.
        if (!text.empty() && text.back() == u'\0')
            text.pop_back();
        KeyVal = text;
    }
    key.Close();
    return true;
}

void frmAbout::StartSysInfo()
{
    try {
        CZm_FileSystem fs;
        std::u16string SysInfoPath;
        bool registered = GetKeyValue(HKEY_LOCAL_MACHINE, kSysInfoKey, kSysInfoValue, SysInfoPath);
        // Reached in full only when the first value could not be read. The folder found here gets
        // the program name added, and the path is kept only if that file exists.
        if (!registered && GetKeyValue(HKEY_LOCAL_MACHINE, kSysInfoLocationKey, kSysInfoLocationValue, SysInfoPath)) {
            SysInfoPath += kSysInfoProgram;
            if (!fs.IsThereFile(SysInfoPath))
                SysInfoPath.clear();
        } else if (!registered) {
            // The environment folders are tried only when neither registry value could be read. A
            // SystemRoot of C:\Windows gives C:\Windows\System32\MSINFO32.EXE, which wins over the
            // common files folder when both hold the program.
            auto env = zm::system::Environment::Current();
            std::u16string underSystemRoot = env->Value(u"SystemRoot") + kSystemRootProgram;
            std::u16string underCommonFiles = env->Value(u"CommonProgramFiles") + kCommonFilesProgram;
            if (fs.IsThereFile(underSystemRoot))
                SysInfoPath = underSystemRoot;
            else if (fs.IsThereFile(underCommonFiles))
                SysInfoPath = underCommonFiles;
        }
        if (!SysInfoPath.empty()) {
            // One argument, the program itself: nothing in the path can become a command.
            auto started = zm::system::ProcessLauncher::Current()->Start({zm::text::FromUtf8(zm::fso::NativePath(SysInfoPath))});
            // A start that fails without throwing falls through to the message, as an empty path
            // does.
            if (started.Succeeded())
                return;
        }
    } catch (const std::exception&) {
        // Any failure on the way ends in the message below.
    }
    zm::ui::MsgBox(kSysInfoUnavailable, zm::ui::vbOKOnly, kZmStampTitle);
}
