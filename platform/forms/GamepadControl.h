// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace forms {

class TApplication;

// In Game Mode the controller drives the windows as the keyboard does, the window in front first
// (the list when it is open, then a box, then help or About, then the main window):
//  - the D-pad and the left stick move the focus to the nearest control in their direction; in a
//    panel of radio buttons, up and down are the arrow keys' own (the choice is checked), and a
//    panel is entered at its checked button, as Tab enters it;
//  - A presses Space on the focused control (presses the button, checks the choice); in a field
//    with a list it opens the list, in another field it opens Steam's on-screen keyboard (Y does
//    in any field), which closes when the focus leaves the field;
//  - B is the close box of the window in front; in the list, Escape;
//  - X opens and closes the list of the window's field that has one (F4);
//  - the shoulders are Shift+Tab and Tab;
//  - in the list, up and down move and A chooses.
// The focused control is marked by a thick frame, to be seen at arm's length. Outside Game Mode
// nothing is done and the controller's library is never loaded.
void driveWithGamepad(TApplication& application);

} // namespace forms
