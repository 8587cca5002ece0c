#pragma once
// One slanted line of the hexagonal board: where it starts, how it steps and where it ends.
namespace Zorvik::Plenthor {

struct RowColumnData {
  int RowStartIndex = 0;
  int AddtoRow = 0;
  int columnStartIndex = 0;
  int AddtoColumn = 0;
  int rowLastElement = 0;
  int columnLastElement = 0;
  bool operator==(const RowColumnData&) const = default;
};

}  // namespace Zorvik::Plenthor
