// The presentation program's host operation object: stamps go to the top left corner
// of the current slide; there is no protection, row lock or version here.
#pragma once

#include "addin/hosts/CZmStampOpe.h"
#include "host/object_model/powerpoint/powerpoint_application.h"

class CZmStampOpePowerPoint final : public CZmStampOpe {
public:
    CZmStampOpePowerPoint() : CZmStampOpe(u"CZmStampOpePowerPoint") {}

    ComPtr<zm::host::IHostDocument> DocumentObject() override;
    std::u16string ActiveContentsName() override;
    void Setup(const ComPtr<zm::host::IHostApplication>& objHostApp, IZmStampOpeSite* objZmStamp) override;
    ComPtr<zm::host::IShape> DoStamp(const std::u16string& strImagePath, const std::u16string& strStampKey) override;
    bool DoEraseStampImage(const std::u16string& strStampKey) override;
    bool IsEnabledStampBehindText() override;
    std::vector<std::int32_t> GetShapeIDs() override;
    ComPtr<zm::host::IShapeRange> GetSelectOneObject() override;
    std::u16string HostApplicationName() override;
    bool Visible() override;

private:
    zm::host::powerpoint::IApplication& App(const char16_t* member);
    ComPtr<zm::host::powerpoint::IPresentation> Presentation(const char16_t* member);

    ComPtr<zm::host::powerpoint::IApplication> m_objPowerPointApp;
};
