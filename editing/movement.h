// Cursor movement and the insert/typeover switch.
#pragma once

void EditBeginningLine();
void EditToggleInsert();
void ToggleInsert();
