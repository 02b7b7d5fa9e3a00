// The COM face of the user settings' picture list (CZmStampPictureFiles), as
// the settings' StampPictureFiles getter hands it out: reached by name, not
// creatable. The face keeps the list's owner alive.
#pragma once

#include "addin/dispatched_object.h"

#include "stampbook/CZmStampPictureFiles.h"

// {B8AAA0A5-5F92-4E91-8F2D-F959AF5C9E17}
inline constexpr IID IID__CZmStampPictureFiles =
    MakeGuid(0xB8AAA0A5, 0x5F92, 0x4E91, {0x8F, 0x2D, 0xF9, 0x59, 0xAF, 0x5C, 0x9E, 0x17});

class _CZmStampPictureFiles : public IDispatch {
public:
    static constexpr IID iid = IID__CZmStampPictureFiles;
    using base_type = IDispatch;

protected:
    ~_CZmStampPictureFiles() = default;
};

class PictureFilesFace final : public DispatchedObject<PictureFilesFace, _CZmStampPictureFiles> {
public:
    PictureFilesFace(ComModule* module, ComPtr<IUnknown> owner, CZmStampPictureFiles& files)
        : DispatchedObject(module), m_owner(std::move(owner)), m_files(files)
    {
    }
    static const DispatchTable<PictureFilesFace>& DispatchMembers();
    CZmStampPictureFiles& Files() { return m_files; }
    // The list's own collection of paths.
    ComPtr<IDispatch> CollectionFace();

private:
    ~PictureFilesFace() override = default;

    ComPtr<IUnknown> m_owner;
    CZmStampPictureFiles& m_files;
};
