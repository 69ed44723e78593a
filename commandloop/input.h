// Keyboard input: the 510-code type-ahead queue, extended-key translation, and the readers that
// the command loop, prefix commands and prompts use.
#pragma once
#include <cstdint>
#include <string>

constexpr int Deftypahd = 511;          // modulus of both queue positions
extern uint8_t Circbuf[512];            // positions 0..510 used
extern int Circin, Circout;             // next write, next read; empty when equal
extern int i_EditUsercommandInput;      // queued codes that were pushed as played input
extern bool Abortcmd;                   // the user aborted the running command (^U)
extern bool Aborting;                   // the abort message is on screen
extern bool mouseenabled;               // ReadChar takes a left-button release as Enter
extern uint16_t keycount;               // left-button releases read by ReadChar

void ResetInput();
// Codes waiting in the type-ahead queue, played ones included.
int QueuedCodes();

// The codes one extended key (character 0, scan code) appends, prefix first: 1 or 2 codes.
// A scan code without a meaning gives the single code 255.
int TranslateScan(uint8_t scan, uint8_t out[2]);

// Polls the keyboard once: when the queue has room for the codes of any key (two), one key
// waiting in the platform's buffer is taken and appended (translated when extended); otherwise
// it waits there. True when the queue holds codes after the poll.
bool EditKeypressed();
// Appends one code: ^U runs the abort instead; a full queue shows message 21 and drops the
// code (only played input gets there); a recording macro taps it.
void Pokechr(uint8_t c);
// While a macro is recorded: appends the code as the macro keeps it (Enter as 254). At the
// size limit message 239 ends the recording instead. Pokechr taps every code it queues; a
// mouse action that stands for a key (a click answering a prompt, the menu's choices) taps
// that key, so that the macro plays back what was done.
void MacroTap(uint8_t c);
uint8_t EditGetinput();
// Played input (a macro): the codes, 254 as Enter, go into the queue ahead of the codes waiting
// there, and count as played. When they do not all fit, message 21 and none is queued.
void EditUserpush(const std::string& s);
// One code for a prompt or box; Esc when ^U aborted the command while it waited.
uint8_t ReadChar();
uint8_t EditCtrlChar();
uint8_t SecondChar(const std::string& prompt);
void EditClsinp();
void UserCommand(uint8_t& c);
// Empties the type-ahead queue (every message does this).
void EditClearTypeahead();
// Waits for keyboard input without spinning: the screen is shown first.
void EditWaitForKey();
