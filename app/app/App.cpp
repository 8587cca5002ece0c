#include "app/app/App.h"
namespace Tessera { int AppVersionMajor() { return 0; } }
