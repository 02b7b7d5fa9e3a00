// Views of the in-memory shapes: one shape, a range of shapes, a shape collection.
#pragma once

#include "host/memory/memory_model.h"
#include "host/object_model/shape_range.h"
#include "host/object_model/shapes.h"

namespace zm::host::memory {

ComPtr<IShape> MakeMemoryShape(HostStatePtr host, ShapeListPtr list, ShapePtr shape);
ComPtr<IShapeRange> MakeMemoryShapeRange(HostStatePtr host, ShapeListPtr list,
                                         std::vector<ShapePtr> shapes);
// The floating shapes of a list.
ComPtr<IShapes> MakeMemoryShapes(HostStatePtr host, ShapeListPtr list);

// Adds a picture shape to the list, measured by the host; raises kErrBadPicture for a
// file that is no picture. Shared by every host's picture insertion.
ShapePtr AddMemoryPicture(HostState& host, ShapeList& list, const std::u16string& fileName,
                          bool isInline);

// The shapes of a list with the given ids, in list order.
std::vector<ShapePtr> ShapesWithIds(const ShapeList& list, const std::vector<std::int32_t>& ids);

} // namespace zm::host::memory
