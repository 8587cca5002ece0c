#pragma once
namespace Tessera { int AppVersionMajor(); }
