/*
 * Opens a document read-only through the OOXML opener, gathers its approval-stamp records and
 * stamp pictures into two lists, and prints them as one JSON object or as indented text. All
 * reading is finished before the output is put together, so a read that fails with a ComError
 * leaves standard output empty and ends in an error report and the document exit code. Both output
 * forms walk the same lists and share the naming of the icon index; only the JSON form escapes its
 * texts.
 */
#include "host/commands/info_command.h"

#include "host/commands/document_options.h"
#include "host/commands/document_pictures.h"
#include "host/host_session.h"
#include "host/ooxml/ooxml_document_opener.h"

#include "addin/CZm_DocProps_Custom.h"
#include "addin/approval_stamp_records.h"

#include "platform/com/com_error.h"
#include "platform/text/utf.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

namespace zm::host::commands {

namespace {

// What the record's icon says of the stamp.
const char* KindOf(std::int16_t iconIndex)
{
    switch (iconIndex) {
    case 1: return "stamp";
    case 2: return "protect";
    case 3: return "version";
    case 4: return "protect+version";
    case 5: return "protected version";
    case 6: return "protect+protected version";
    default: return "unknown";
    }
}

// Returns the text as a quoted JSON string in UTF-8. Working byte by byte is sound because the
// characters escaped here are all ASCII, and no byte of a multibyte UTF-8 sequence falls in that
// range; such sequences pass through unchanged.
std::string Json(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : zm::text::ToUtf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: the byte 0xC3 would otherwise count as -61,
            // pass for a control character and be escaped wrongly.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Utf8(const std::u16string& text) { return zm::text::ToUtf8(text); }

} // namespace

int InfoCommand(const InfoOptions& o)
{
    int code = kExitOk;
    // When no request comes back, code holds the exit code that MakeOpenRequest chose, and the
    // command ends with it.
    std::optional<OpenRequest> request = MakeOpenRequest(o.document, code);
    if (!request)
        return code;
    request->readOnly = true;
    try {
        ooxml::OoxmlDocumentOpener opener;
        ComPtr<IHostApplication> app = opener.Open(*request);
        ComPtr<IHostDocument> doc = HostSession::ActiveDocumentOf(app);
        CZm_DocProps_Custom props;
        props.SetDoc(doc);
        ApprovalStampRecords records(props);
        std::vector<ApprovalStampRecord> list;
        const std::int16_t count = records.ItemInteger(kApprovalStampCount, 0);
        // Records are numbered from 1, so record n lands at list[n - 1] and is printed as number n
        // again. A count of zero or less reads nothing. The test n > 0 ends the loop for a count
        // of 32767, where the next increment wraps to -32768 and n <= count alone would hold
        // forever.
        for (std::int16_t n = 1; n > 0 && n <= count; ++n)
            list.push_back(records.Read(n));
        std::vector<DocumentPicture> stamps = StampPictures(doc);

        std::ostringstream out;
        if (o.json) {
            out << "{\"file\": " << Json(zm::text::FromUtf8(o.document.file)) << ", \"approvalStamps\": [";
            for (std::size_t i = 0; i < list.size(); ++i) {
                const ApprovalStampRecord& r = list[i];
                // The comma goes before each entry but the first, so an empty list gives a plain
                // []. KindOf returns fixed words without quotes or backslashes and needs no
                // escaping.
                out << (i ? ", " : "") << "{\"number\": " << i + 1 << ", \"stamp\": " << Json(r.stampName)
                    << ", \"date\": " << Json(r.date) << ", \"kind\": \"" << KindOf(r.iconIndex)
                    << "\", \"user\": " << Json(r.user) << ", \"domain\": " << Json(r.domain)
                    << ", \"computer\": " << Json(r.computer) << ", \"contents\": " << Json(r.document)
                    << ", \"trustId\": " << Json(r.trustID) << ", \"shapeId\": " << Json(r.shapeID)
                    << ", \"additionalInfo\": " << Json(r.addInfo) << "}";
            }
            out << "], \"stampPictures\": [";
            for (std::size_t i = 0; i < stamps.size(); ++i) {
                const DocumentPicture& p = stamps[i];
                out << (i ? ", " : "") << "{\"place\": " << Json(p.place) << ", \"id\": " << p.id
                    << ", \"key\": " << Json(p.alternativeText) << ", \"width\": " << p.width
                    << ", \"height\": " << p.height << "}";
            }
            out << "]}\n";
        } else {
            out << o.document.file << ": " << list.size() << " approval stamp" << (list.size() == 1 ? "" : "s") << ", "
                << stamps.size() << " stamp picture" << (stamps.size() == 1 ? "" : "s") << "\n";
            for (std::size_t i = 0; i < list.size(); ++i) {
                const ApprovalStampRecord& r = list[i];
                out << "  " << i + 1 << ". " << Utf8(r.date) << "  " << Utf8(r.stampName) << " (" << KindOf(r.iconIndex)
                    << ") by " << Utf8(r.user) << "." << Utf8(r.domain) << " on " << Utf8(r.computer) << ", in "
                    << Utf8(r.document);
                // The text form leaves out these three fields when empty, while the JSON form
                // writes them as empty strings so that each entry has the same keys.
                if (!r.shapeID.empty()) out << ", shape " << Utf8(r.shapeID);
                if (!r.trustID.empty()) out << ", trust ID " << Utf8(r.trustID);
                if (!r.addInfo.empty()) out << ", " << Utf8(r.addInfo);
                out << "\n";
            }
            for (const DocumentPicture& p : stamps) {
                out << "  picture " << Utf8(p.alternativeText) << " (" << Utf8(p.place);
                // An id of 0 is left out here; the JSON form still writes it.
                if (p.id) out << ", id " << p.id;
                out << ", " << p.width << " x " << p.height << " pt)\n";
            }
        }
        std::cout << out.str();
    } catch (const ComError& e) {
        ReportError(u"The document \"" + zm::text::FromUtf8(o.document.file) + u"\" could not be read: " + e.Description());
        return kExitDocument;
    }
    return kExitOk;
}

} // namespace zm::host::commands
