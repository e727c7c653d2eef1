#pragma once
// The desktop's bell: a short sound (or flash, as the desktop is set up)
// that tells the user something finished while they looked elsewhere.
namespace vorlix::toolkit {

// Rings the bell once. Does nothing without a running toolkit, or on a
// backend without one.
void Beep();

}  // namespace vorlix::toolkit
