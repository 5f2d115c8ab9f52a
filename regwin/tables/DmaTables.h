// Registers, fields and texts of the 7420/7440 DMA windows and the DMA editors.
#pragma once

#include "BitFieldEditor.h"
#include "ImmediateWindow.h"

namespace regwin {

// DMA windows: block 80h/64; the 7440 adds B4h and B8h.
extern const ImmediateDesc k7420Dma;
extern const ImmediateDesc k7440Dma;
// The status text of a channel's command/status byte (bits 4 and 0).
const char* DmaStatusText(int channel, DWORD csByte);

// Descriptor pointer editor, live at the offset given (90h, A4h, or another chip's register).
extern const EditorDesc kDescPtr;
// "CH0 Descriptor Pointer" for 90h, "CH1 ..." for A4h; null: the title stays.
const char* DescPtrTitle(DWORD offset);

// Channel mode editors, live at 80h or 94h.
extern const EditorDesc k7420ChannelMode;
extern const EditorDesc k7440ChannelMode;
// "DMA Channel 0 (80h)" / "(100h)" over the serial link, channel 1 for 94h; null: unchanged.
const char* ChannelModeTitle(DWORD offset, int mode);

// Threshold editor, live at B0h.
extern const EditorDesc kDmaThreshold;

} // namespace regwin

namespace regwin {
// The command/status controls of a channel: enable toggles bit 0 of its byte, start, abort
// and clear interrupt set bits 1-3. Returns A8h with the command applied to its last value.
enum class DmaCommand { Enable = 0, Start = 1, Abort = 2, ClearInterrupt = 3 };
DWORD DmaCommandValue(DWORD a8, int channel, DmaCommand command);
} // namespace regwin
