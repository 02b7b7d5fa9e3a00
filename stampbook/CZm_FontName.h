// One installed font of the font list: its face name and character set.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

#include <cstdint>
#include <string>

// {984175A4-FFDF-4B21-A51A-C112D4A16EDE}
class _CZm_FontName : public IUnknown {
public:
    static constexpr IID iid = MakeGuid(0x984175A4, 0xFFDF, 0x4B21,
                                        {0xA5, 0x1A, 0xC1, 0x12, 0xD4, 0xA1, 0x6E, 0xDE});
    // Code that reaches an entry by this IID depends on the order and signatures of these virtual
    // functions, so changing either calls for a new IID.
    virtual void FaceName(const std::u16string& strFaceName) = 0;
    virtual std::u16string FaceName() const = 0;
    virtual void CharSet(std::int16_t nCharSet) = 0;
    virtual std::int16_t CharSet() const = 0;

protected:
    // Code holding the interface cannot delete an entry; it gives up its reference instead.
    ~_CZm_FontName() = default;
};

class CZm_FontName final : public ComObject<_CZm_FontName> {
public:
    static ComPtr<_CZm_FontName> Create();

    void FaceName(const std::u16string& strFaceName) override { m_strFaceName = strFaceName; }
    std::u16string FaceName() const override { return m_strFaceName; }
    void CharSet(std::int16_t nCharSet) override { m_nCharSet = nCharSet; }
    std::int16_t CharSet() const override { return m_nCharSet; }

private:
    // Private, so that an entry can only come from Create and lives on the heap under its
    // reference count.
    CZm_FontName() = default;
    ~CZm_FontName() override = default;

    // A new entry has this face and character set until the setters replace them.
    std::u16string m_strFaceName = u"ＭＳ Ｐゴシック";
    std::int16_t m_nCharSet = 128;   // Shift-JIS
};
