// The GUI's place in the program's start-up and frame loop.
#pragma once

namespace democore {
class Demo;
}

namespace demogui {

// After the fonts are registered: sets the GUI up for the demo and, when it can run, lets it see
// the developer keys first while it is shown. Without a window or the font it stays off.
void startGui(democore::Demo& demo);
// Every frame after the demo update, shown or not.
void sampleGuiInput();
// The GUI's turn at the keys while it is shown: every snapshot of the last sample in turn, so
// every click and key press between two frames counts. True when the GUI took the input.
bool handleGuiFrameInput();
// Over the finished frame, when the GUI is shown.
void drawGuiIfShown();

}  // namespace demogui
