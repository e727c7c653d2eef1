#pragma once
// "Beep after transfer": the desktop's bell when a batch of transfers ends
// (the transfers ask only when the DisplayBeep setting is on).
namespace vorlix {

void DisplayBeep();

}  // namespace vorlix
