#pragma once
// One occupied cell of a piece, as an offset from the anchor cell.
namespace Zorvik::Plenthor {

struct BlockShapeDetails {
  int rowID = 0;
  int columnId = 0;
  bool operator==(const BlockShapeDetails&) const = default;
};

}  // namespace Zorvik::Plenthor
