// Fields, titles and captions of the address-space editor.
#pragma once

#include "BitFieldEditor.h"

namespace regwin {

// Bit 0 space indicator, bits 2-1 type, bit 3 prefetchable, bits 31-4 the address; the kind
// picks the title and caption.
extern const EditorDesc kAddrSpace;

} // namespace regwin
