// One entry of the stamp book: the label the user sees and types, and the
// entity name that stands in the stamp's data file name and survives renames.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"

#include <string>

// {F75059FE-3F3A-47E0-ABE0-04CCDD412A09}
class _CZmStampName : public IUnknown {
public:
    static constexpr IID iid = MakeGuid(0xF75059FE, 0x3F3A, 0x47E0,
                                        {0xAB, 0xE0, 0x04, 0xCC, 0xDD, 0x41, 0x2A, 0x09});
    virtual void LabelName(const std::u16string& strLabelName) = 0;
    virtual std::u16string LabelName() const = 0;
    virtual void EntityName(const std::u16string& strEntityName) = 0;
    virtual std::u16string EntityName() const = 0;

protected:
    ~_CZmStampName() = default;
};

// Both values are stored as given, without checks.
class CZmStampName final : public ComObject<_CZmStampName> {
public:
    static ComPtr<_CZmStampName> Create();

    void LabelName(const std::u16string& strLabelName) override { m_strLabelName = strLabelName; }
    std::u16string LabelName() const override { return m_strLabelName; }
    void EntityName(const std::u16string& strEntityName) override { m_strEntityName = strEntityName; }
    std::u16string EntityName() const override { return m_strEntityName; }

private:
    CZmStampName() = default;
    ~CZmStampName() override = default;

    std::u16string m_strLabelName;
    std::u16string m_strEntityName;
};
