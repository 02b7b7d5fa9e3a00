/*
 * Finds stamp terms in the host's text and routes the chosen verb back to the type that offers it.
 * RecognizerRecognize refreshes the stamp names, searches the text for the terms of each type and
 * commits every hit under a type string, the URI plus the type's name. The action methods turn
 * that string into a verb id, and later the id back into type and verb index. The connected add-in
 * objects are shared state: they supply the stamp names and are looked up by application name.
 */
#include "addin/smarttags/CZmStampSmartTag.h"

#include "addin/smarttags/CZmStampSmartTag_Stamp.h"
#include "addin/smarttags/CZmStampSmartTag_Zelmarc.h"

#include "stampbook/CZmStampBook.h"
#include "platform/com/com_error.h"
#include "platform/text/case_fold.h"

#include <algorithm>
#include <limits>

using namespace zm::host;

namespace {

constexpr char16_t kSmartTagURI[] = u"zelmarc/office/perlinde#";
constexpr char16_t kRecognizerProgId[] = u"ZmStamp.SmartTagRecognizer";
constexpr char16_t kActionProgId[] = u"ZmStamp.SmartTagAction";
constexpr char16_t kName[] = u"Zelmarc/Office Perlinde";
constexpr char16_t kRecognizerDesc[] = u"電子捺印ツール Perlinde スマートタグ・レコグナイザ";
constexpr char16_t kActionDesc[] = u"電子捺印ツール Perlinde スマートタグ・アクション";
constexpr char16_t kExcelApplication[] = u"EXCEL.APPLICATION";
constexpr char16_t kWordApplication[] = u"WORD.APPLICATION";
// Verb ids are (type index + 1) * 100 + verb index: verb 2 of type 0 is 102, verb 1 of type 1 is
// 201. Starting at 100 keeps 0 free as the answer for an unknown type.
constexpr std::int32_t kVerbBase = 100;

// Changes a to z only, which is enough for comparing with the ASCII application names above.
std::u16string UpperCase(const std::u16string& s)
{
    std::u16string r = s;
    for (auto& c : r)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return r;
}

} // namespace

CZmStampSmartTag::CZmStampSmartTag(ComModule* module, IUnknown* outer) : AddinObject(module, outer)
{
    // The order fixes the numbering, since type indexes and verb ids follow from it. The first
    // type receives this manager while it is still being built, so its constructor must not rely
    // on m_objSmartTags being filled.
    m_objSmartTags[0] = ComPtr<_CZmStampSmartTagType>::Attach(new CZmStampSmartTag_Stamp(module, nullptr, this));
    m_objSmartTags[1] = ComPtr<_CZmStampSmartTagType>::Attach(new CZmStampSmartTag_Zelmarc(module, nullptr));
}

CZmStampSmartTag::~CZmStampSmartTag() = default;

void CZmStampSmartTag::ExcelZmStamp(CZmStamp* objZmStamp)
{
    // Holds a reference until another object is set or ReleaseZmStamp drops it; a null pointer
    // empties the slot.
    m_objExcelZmStamp = ComPtr<CZmStamp>(objZmStamp);
}

void CZmStampSmartTag::WordZmStamp(CZmStamp* objZmStamp)
{
    m_objWordZmStamp = ComPtr<CZmStamp>(objZmStamp);
}

void CZmStampSmartTag::ReleaseZmStamp(const CZmStamp* objZmStamp)
{
    // A disconnected add-in object has no host left to stamp into: no verb may reach it.
    if (m_objExcelZmStamp.Get() == objZmStamp)
        m_objExcelZmStamp = {};
    // Checked independently of the other slot, as nothing here prevents one object from being in
    // both.
    if (m_objWordZmStamp.Get() == objZmStamp)
        m_objWordZmStamp = {};
}

ComPtr<CZmStamp> CZmStampSmartTag::ZmStamp(const std::u16string& strApplicationName) const
{
    // A substring search in upper case, so a version suffix does no harm: "Word.Application.11"
    // contains WORD.APPLICATION. Any other host gets none.
    const std::u16string name = UpperCase(strApplicationName);
    if (name.find(kExcelApplication) != std::u16string::npos)
        return m_objExcelZmStamp;
    if (name.find(kWordApplication) != std::u16string::npos)
        return m_objWordZmStamp;
    return {};
}

const std::vector<std::u16string>& CZmStampSmartTag::ZmStampNames()
{
    // Empty also stands for "not read yet", so a user without stamps causes a new read at each
    // call. A filled list stays as it is until the next recognition.
    if (m_colZmStampNames.empty())
        FillStampNames();
    return m_colZmStampNames;
}

void CZmStampSmartTag::FillStampNames()
{
    m_colZmStampNames.clear();
    // With both hosts connected, the spreadsheet's add-in object supplies the names.
    ComPtr<CZmStamp> objZmStamp = m_objExcelZmStamp ? m_objExcelZmStamp : m_objWordZmStamp;
    if (objZmStamp) {
        const std::int16_t n = objZmStamp->StampNamesCount();
        for (std::int16_t i = 0; i < n; ++i)
            m_colZmStampNames.push_back(objZmStamp->StampNames(i));
        return;
    }
    // No host connected: the names the user's stamp index holds.
    CZmStampBook objStampBook;
    objStampBook.LoadStampIndex();
    const CZmStampNames& names = objStampBook.StampNames();
    for (long i = 0; i < names.Count(); ++i)
        m_colZmStampNames.push_back(names.Item(i)->LabelName());
}

std::u16string CZmStampSmartTag::SmartTagURI() const
{
    return kSmartTagURI;
}

ComPtr<_CZmStampSmartTagType> CZmStampSmartTag::SmartTagItem(std::int32_t nSmartTagIndex) const
{
    // Callers rely on this check: the -1 of TypeIndexOf and the out-of-range index of a foreign
    // verb id both end here as none.
    if (nSmartTagIndex < 0 || nSmartTagIndex >= static_cast<std::int32_t>(m_objSmartTags.size()))
        return {};
    return m_objSmartTags[static_cast<std::size_t>(nSmartTagIndex)];
}

std::u16string CZmStampSmartTag::SmartTagType(std::int32_t nSmartTagIndex) const
{
    const auto objSmartTag = SmartTagItem(nSmartTagIndex);
    return objSmartTag ? SmartTagURI() + objSmartTag->SmartTagName() : std::u16string();
}

std::u16string CZmStampSmartTag::SmartTagCaption(std::int32_t nSmartTagIndex) const
{
    const auto objSmartTag = SmartTagItem(nSmartTagIndex);
    return objSmartTag ? objSmartTag->SmartTagCaption() : std::u16string();
}

std::u16string CZmStampSmartTag::RecognizerProgId() const { return kRecognizerProgId; }
std::u16string CZmStampSmartTag::RecognizerName() const { return kName; }
std::u16string CZmStampSmartTag::RecognizerDesc() const { return kRecognizerDesc; }
std::u16string CZmStampSmartTag::ActionProgId() const { return kActionProgId; }
std::u16string CZmStampSmartTag::ActionName() const { return kName; }
std::u16string CZmStampSmartTag::ActionDesc() const { return kActionDesc; }

void CZmStampSmartTag::RecognizerRecognize(const std::u16string& Text, IF_TYPE, std::int32_t,
                                           ISmartTagRecognizerSite* RecognizerSite)
{
    if (!RecognizerSite)
        throw ComError(E_POINTER, u"The host gave no recognizer site.", u"CZmStampSmartTag.RecognizerRecognize");
    // Read the stamp names afresh: a stamp made, renamed or removed since the
    // last recognition is offered, or no longer offered, now.
    FillStampNames();
    // Hits in the folded text are reported as positions in Text, so folding has to keep the
    // length. The terms are compared as they come and must already be in the same folded form.
    const std::u16string text = zm::text::FoldCase(Text);
    // Positions are 32-bit as the site takes them; text beyond that is not searched.
    const std::size_t limit = std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max());
    for (std::int32_t i = 0; i < SmartTagCount(); ++i) {
        const auto objSmartTag = SmartTagItem(i);
        if (!objSmartTag)
            continue;
        const std::u16string strType = SmartTagType(i);
        const std::int32_t nTerms = objSmartTag->RecognizeTermCount();
        // Terms are numbered from 1, unlike the types.
        for (std::int32_t t = 1; t <= nTerms; ++t) {
            const std::u16string term = objSmartTag->RecognizeTermText(t);
            // An empty term (a damaged stamp index) would match everywhere and never move on.
            if (term.empty())
                continue;
            // The search goes on behind each hit, so hits of one term never overlap: "aa" in
            // "aaaa" is committed at positions 1 and 3. Hits of different terms may overlap.
            for (std::size_t p = text.find(term); p != std::u16string::npos && p + term.size() <= limit;
                 p = text.find(term, p + term.size())) {
                // Each tag gets a property bag of its own, released at the end of the pass.
                ComPtr<ISmartTagProperties> bag;
                ThrowIfFailed(RecognizerSite->GetNewPropertyBag(bag.Put()), u"CZmStampSmartTag.RecognizerRecognize");
                // The site counts from 1, so a hit at p = 0 is sent as 1. The limit check in the
                // loop keeps both casts within 32 bits.
                ThrowIfFailed(RecognizerSite->CommitSmartTag(strType, static_cast<std::int32_t>(p + 1),
                                                             static_cast<std::int32_t>(term.size()), bag.Get()),
                              u"CZmStampSmartTag.RecognizerRecognize");
            }
        }
    }
}

std::int32_t CZmStampSmartTag::TypeIndexOf(const std::u16string& strSmartTagType) const
{
    // The comparison is exact, including case, so the host has to return the string just as
    // SmartTagType built it.
    for (std::int32_t i = 0; i < SmartTagCount(); ++i)
        if (SmartTagType(i) == strSmartTagType)
            return i;
    return -1;
}

std::int32_t CZmStampSmartTag::ActionVerbCount(const std::u16string& strSmartTagType) const
{
    // An unknown type has no verbs and raises no error.
    const auto objSmartTag = SmartTagItem(TypeIndexOf(strSmartTagType));
    return objSmartTag ? objSmartTag->ActionVerbCount() : 0;
}

std::int32_t CZmStampSmartTag::ActionVerbID(const std::u16string& strSmartTagType, std::int32_t nVerbIndex) const
{
    const std::int32_t i = TypeIndexOf(strSmartTagType);
    // The verb index must stay within kMaxVerbsPerType: index 100 of type 0 would give 200, which
    // reads back as verb 0 of type 1.
    return i < 0 ? 0 : (i + 1) * kVerbBase + nVerbIndex;
}

ComPtr<_CZmStampSmartTagType> CZmStampSmartTag::TypeOfVerb(std::int32_t nVerbID, std::int32_t& nVerbIndex) const
{
    // Undoes ActionVerbID: 201 gives verb index 1 and type 201 / 100 - 1 = 1. An id of 0 gives
    // type -1 and 305 gives type 2, and both answer none. The verb index is set even then, so
    // callers must test the type first.
    nVerbIndex = nVerbID % kVerbBase;
    return SmartTagItem(nVerbID / kVerbBase - 1);
}

std::u16string CZmStampSmartTag::ActionVerbCaptionFromID(std::int32_t nVerbID,
                                                          const std::u16string& strApplicationName) const
{
    std::int32_t v = 0;
    const auto objSmartTag = TypeOfVerb(nVerbID, v);
    return objSmartTag ? objSmartTag->ActionVerbCaption(v, strApplicationName) : std::u16string();
}

std::u16string CZmStampSmartTag::ActionVerbNameFromID(std::int32_t nVerbID) const
{
    std::int32_t v = 0;
    const auto objSmartTag = TypeOfVerb(nVerbID, v);
    return objSmartTag ? objSmartTag->ActionVerbName(v) : std::u16string();
}

void CZmStampSmartTag::ActionInvokeVerb(std::int32_t nVerbID, const std::u16string& strApplicationName,
                                        IDispatch* objTarget) const
{
    std::int32_t v = 0;
    // An id that belongs to no type is ignored without an error. The target is passed on
    // unchecked, so the type itself has to deal with a null one.
    if (const auto objSmartTag = TypeOfVerb(nVerbID, v))
        objSmartTag->ActionInvokeVerb(v, strApplicationName, objTarget);
}
