#pragma once
// The one spelling of a board cell's object name, "Block_<row>_<column>": the play screens name
// their cells with it, the board finds them by it, and the move reads a cell's place back from it.
#include <string>

namespace Zorvik::Plenthor {

std::string CellName(int row, int column);
// Whether an object's name marks it as a board cell.
bool IsCellName(const std::string& name);
// The row and the column of "Block_<row>_<column>"; false when the name does not read so.
bool ParseCellName(const std::string& name, int& row, int& column);

}  // namespace Zorvik::Plenthor
