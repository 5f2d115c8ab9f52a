// Registers, channels, fields and texts of the IOP730 DMA window and its editors.
#pragma once

#include "ApplyWindow.h"
#include "BitFieldEditor.h"
#include "ChannelCommands.h"

namespace regwin {

// IOP730 DMA window: block 200h/84, 18 edits, three channels.
extern const ApplyDesc kIop730Dma;
extern const ChannelDesc kIop730DmaChannels[3];
extern const char* const kIop730DmaWriteFail; // OK and Apply

// Mode of channels 0 and 1 (200h, 220h), channel 2 mode (240h), thresholds (21Ch, 23Ch).
extern const EditorDesc kIop730DmaMode;
extern const EditorDesc kIop730DmaCh2Mode;
extern const EditorDesc kIop730DmaThreshold;

} // namespace regwin
