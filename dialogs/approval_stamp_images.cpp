/*
 * Builds the approval picture list and maps a record's icon index to a position in it. The two
 * must agree on order: kind 6, the seventh entry pushed, is picture 7, while index 0 lands on the
 * mark at 1.
 */
#include "dialogs/approval_stamp_images.h"

#include "addin/commandbars/face_bitmaps.h"
#include "dialogs/damaged_record_image.h"

namespace {

constexpr int kFirstApprovalFace = 120;
constexpr std::int16_t kLastRecordKind = 6;
constexpr int kDamagedRecordPicture = 1;

zm::forms::PictureBytes Bytes(std::span<const std::uint8_t> image) { return {image.begin(), image.end()}; }

} // namespace

std::vector<zm::forms::PictureBytes> ApprovalStampImageList()
{
    std::vector<zm::forms::PictureBytes> list{Bytes(DamagedRecordImage())};
    for (int kind = 1; kind <= kLastRecordKind; ++kind)
        list.push_back(Bytes(FaceBitmap(kFirstApprovalFace + kind - 1)));
    return list;
}

int ApprovalStampImage(std::int16_t iconIndex)
{
    if (iconIndex < 0 || iconIndex > kLastRecordKind)
        return kDamagedRecordPicture;
    return iconIndex + 1;
}
