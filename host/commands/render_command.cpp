#include "host/commands/render_command.h"

#include "host/commands/control_registration.h"

#include "control/IImpreskCtl.h"
#include "stampbook/_CZmStampBook.h"

#include "platform/activation/class_activation.h"
#include "platform/com/com_error.h"
#include "platform/com/error_info.h"
#include "platform/fso/file_system_object.h"
#include "platform/fso/native_path.h"
#include "platform/gdi/font_engine.h"
#include "platform/text/case_fold.h"
#include "platform/text/utf.h"
#include "platform/ui/console_message_box.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zm::host::commands {

namespace {

std::u16string U16(const std::string& s)
{
    return zm::text::FromUtf8(s);
}

int Fail(int code, const std::u16string& text)
{
    std::cerr << "perlinde: " << zm::text::ToUtf8(text) << "\n";
    return code;
}

// Error boxes of the stamp model go to stderr, answered at once.
class ConsoleBoxes {
public:
    ConsoleBoxes() : m_previous(zm::ui::MessageBoxPort::SetCurrent(std::make_shared<zm::ui::ConsoleMessageBox>())) {}
    ~ConsoleBoxes() { zm::ui::MessageBoxPort::SetCurrent(m_previous); }

private:
    std::shared_ptr<zm::ui::MessageBoxPort> m_previous;
};

const std::map<std::string, ImpreskData>& Formats()
{
    static const std::map<std::string, ImpreskData> kFormats = {
        {"png", imkDataPng}, {"bmp", imkDataBmp}, {"emf", imkDataWmf}};
    return kFormats;
}

// The format named, else the one the output's extension names, else PNG.
ImpreskData ChosenFormat(const RenderOptions& o)
{
    if (!o.format.empty())
        return Formats().at(o.format);
    std::string ext = std::filesystem::path(o.output).extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = Formats().find(ext);
    return it == Formats().end() ? imkDataPng : it->second;
}

constexpr std::uintmax_t kBitmapHeadersSize = 54;
constexpr std::int16_t kOneMillimetre = 100;   // in 0.01 mm: several pixels, never under one

void Check(HRESULT hr, const char16_t* what);

// Why a stamp gave no picture, naming the stored setting to change.
std::u16string NoPictureMessage(_CZmStampBook& book)
{
    std::int16_t width = 0, height = 0;
    BSTR selected;
    Check(book.get_StampWidth(&width), u"The stamp book");
    Check(book.get_StampHeight(&height), u"The stamp book");
    Check(book.get_SelectStamp(&selected), u"The stamp book");
    std::u16string what;
    if (width <= 0)
        what = u"its StampWidth is " + U16(std::to_string(width));
    if (height <= 0)
        what += (what.empty() ? u"its StampHeight is " : u" and its StampHeight ") + U16(std::to_string(height));
    if (what.empty() && width >= kOneMillimetre && height >= kOneMillimetre)
        return u"The seal control drew no picture of the stamp \"" + selected + u"\" (" + U16(std::to_string(width)) +
               u" x " + U16(std::to_string(height)) + u" in 0.01 mm); the message above says why.";
    if (what.empty())
        what = u"its StampWidth " + U16(std::to_string(width)) + u" and StampHeight " + U16(std::to_string(height)) +
               u" give a picture under one pixel";
    return u"No picture can be drawn for the stamp \"" + selected + u"\": " + what +
           u" (in 0.01 mm). Set a size of at least 1 mm (100) in the stamp's properties or its data file.";
}

// Why a call of the stamp book failed, from the thread's error object.
std::u16string Why(HRESULT hr)
{
    const ComResult info = ErrorInfo::Take();
    if (!info.description.empty())
        return info.description;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    return u"error " + U16(code);
}

// Raises a failed call of the stamp book as the command's failure.
void Check(HRESULT hr, const char16_t* what)
{
    if (FAILED(hr))
        throw ComError(hr, std::u16string(what) + u": " + Why(hr));
}

// The user's stamp book, made by class in the add-in module as a host would
// have it: the modules registered first when needed. Listing needs the seal
// control too: the book's engine and shared form are made with it.
ComPtr<_CZmStampBook> OpenStampBook()
{
    std::u16string error;
    if (!EnsureControlRegistered(error) || !EnsureAddinRegistered(error))
        throw ComError(E_FAIL, error);
    ComPtr<_CZmStampBook> book;
    const ComResult r = ClassActivation::CreateInstance(kZmStampBookProgId, nullptr, _CZmStampBook::iid, book.PutVoid());
    if (r.Failed())
        throw ComError(r.hr, u"The stamp book could not be created: " + r.description);
    return book;
}

int RenderStamp(const RenderOptions& o)
{
    const zm::gdi::FontEngine::Preload fonts;
    const ComPtr<_CZmStampBook> book = OpenStampBook();
    bool ok = false;
    Check(book->LoadStampIndex(), u"The stamp index could not be read");
    Check(book->LoadStampData(&ok), u"The stamp could not be read");
    bool indexWriteBack = false;
    Check(book->get_StampIndexModify(&indexWriteBack), u"The stamp book");
    BSTR remembered;
    Check(book->get_SelectStamp(&remembered), u"The stamp book");

    if (!o.stamp.empty()) {
        const std::u16string label = U16(o.stamp);
        bool known = false;
        Check(book->IsStampLabel(label, &known), u"The stamp book");
        if (!known)
            return Fail(kExitCommandFailed, u"The stamp book has no stamp \"" + label +
                                                u"\". 'perlinde stamps' lists its stamps.");
        Check(book->put_SelectStamp(label), u"The stamp could not be selected");
    }
    // A stamp without its data file gets one now, with the settings drawn.
    Check(book->SaveStampData(&ok), u"The stamp could not be saved");

    // The picture is written beside the output under a name of its own and
    // renamed over it, so a failed drawing never leaves a stale or half file.
    const std::filesystem::path output = std::filesystem::absolute(o.output);
    const std::u16string folder = zm::fso::SystemPath(output.parent_path().string());
    zm::fso::FileSystemObject fs;
    std::u16string temp;
    try {
        if (!fs.FolderExists(folder))
            return Fail(kExitCommandFailed, u"The folder " + zm::fso::DisplayPath(folder) + u" does not exist; create it first.");
        temp = folder + u"\\" + fs.GetTempName(folder);
        std::int32_t stored = 0;
        bool modified = false;
        Check(book->get_StampImageFormat(&stored), u"The stamp book");
        Check(book->get_StampModify(&modified), u"The stamp book");
        // The format asked for on the command line is not a change of the stamp.
        Check(book->put_StampImageFormat(ChosenFormat(o)), u"The stamp book");
        const HRESULT drawn = book->CreateStampImageFile(temp);
        Check(book->put_StampImageFormat(stored), u"The stamp book");
        Check(book->put_StampModify(modified), u"The stamp book");
        Check(drawn, u"The stamp could not be drawn");
    } catch (const ComError& e) {
        if (!temp.empty())
            std::filesystem::remove(zm::fso::NativePath(temp));
        return Fail(kExitCommandFailed, e.Description());
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(zm::fso::NativePath(temp), ec);
    // A bitmap of headers alone has no pixel: nothing was drawn.
    if (ec || size == 0 || (ChosenFormat(o) == imkDataBmp && size <= kBitmapHeadersSize)) {
        std::filesystem::remove(zm::fso::NativePath(temp), ec);
        return Fail(kExitCommandFailed, NoPictureMessage(*book));
    }
    std::filesystem::rename(zm::fso::NativePath(temp), output, ec);
    if (ec) {
        std::filesystem::remove(zm::fso::NativePath(temp), ec);
        return Fail(kExitCommandFailed, u"The picture could not be put in place as " + U16(output.string()) + u".");
    }

    // As at disconnection. Naming a stamp on the command line does not change
    // the book's selection; an entity name drawn while reading is kept.
    if (indexWriteBack) {
        Check(book->put_SelectStamp(remembered), u"The stamp book");
        Check(book->SaveStampIndex(), u"The stamp index could not be saved");
    }
    Check(book->SaveStampData(&ok), u"The stamp could not be saved");
    Check(book->SaveUserData(), u"The user settings could not be saved");
    std::cout << output.string() << "\n";
    return kExitOk;
}

int ListBook()
{
    // Listing reads the index only: the book draws nothing, so it needs no control.
    const ComPtr<_CZmStampBook> book = OpenStampBook();
    Check(book->LoadStampIndex(), u"The stamp index could not be read");
    BSTR selected, base;
    std::int16_t count = 0;
    Check(book->get_SelectStamp(&selected), u"The stamp book");
    Check(book->get_BaseStampName(&base), u"The stamp book");
    Check(book->get_StampNamesCount(&count), u"The stamp book");
    auto line = [&](const std::u16string& label, const std::u16string& note) {
        // Labels are unique whatever their letter case, as the book compares them.
        std::cout << (zm::text::EqualsIgnoreCase(label, selected) ? "> " : "  ") << zm::text::ToUtf8(label) << zm::text::ToUtf8(note) << "\n";
    };
    line(base, u" (base stamp)");
    for (std::int16_t i = 0; i < count; ++i) {
        BSTR label;
        Check(book->get_StampNames(i, &label), u"The stamp book");
        line(label, u"");
    }
    bool indexWriteBack = false;
    Check(book->get_StampIndexModify(&indexWriteBack), u"The stamp book");
    if (indexWriteBack)
        Check(book->SaveStampIndex(), u"The stamp index could not be saved");
    return kExitOk;
}

// Error boxes of the stamp model go to stderr; anything the model does not
// trap ends the command with its text rather than an abort.
int Guarded(const std::function<int()>& command)
{
    ConsoleBoxes boxes;
    try {
        return command();
    } catch (const ComError& e) {
        return Fail(kExitCommandFailed, e.Description());
    } catch (const std::exception& e) {
        return Fail(kExitCommandFailed, U16(e.what()));
    }
}

} // namespace

int RenderCommand(const RenderOptions& o)
{
    return Guarded([&] { return RenderStamp(o); });
}

int StampsCommand()
{
    return Guarded(ListBook);
}

} // namespace zm::host::commands
