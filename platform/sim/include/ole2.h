// OLE of the simulated platform: the COM objects of objidl.h.
#pragma once

#include <objidl.h>
