// The mouse driver (the design's interrupt 33h) over a terminal's mouse reports.
//
// The driver keeps the DOS model: the pointer's position in text cells (1-based), the state of
// the three buttons, and per button the number of presses and of releases since the count was
// last read, each with the position of the last one; and, as later drivers did, the wheel's
// notches since they were last read. The reports that feed it come from the terminal (the real
// service) or from a test's script (the headless one); both keep their driver state in the
// service record, and every call below works on the installed service's.
//
// Reports are taken in as they come:
//   - a press outside the range the editor set (the terminal may be larger than the screen) is
//     not a press at all; a move or release outside it counts at the nearest cell inside;
//   - a release counts only for a button the driver saw go down, so a press that was refused
//     never leaves a release behind that a prompt would take for Enter;
//   - Shift with the mouse belongs to the terminal's own selection: a shifted press, move or
//     wheel notch is not the editor's (a release still ends a hold the driver saw begin);
//   - a press that is over before the position is read (press and release arriving together)
//     still shows as held to the next position read, once, so a quick click is not lost.
#pragma once
#include <cstdint>

constexpr uint16_t MouseLeftBit = 1, MouseRightBit = 2, MouseMiddleBit = 4;
// Button indexes of the press and release counters.
constexpr int MouseLeft = 0, MouseRight = 1, MouseMiddle = 2, MouseButtonCount = 3;
// What the driver's reset answers when a mouse is there.
constexpr uint16_t MousePresent = 0xFFFF;

enum class MouseReportKind : uint8_t { Press, Release, ReleaseAll, Motion, WheelUp, WheelDown };

// One report from the terminal: what happened, to which button (an index above; ReleaseAll,
// Motion and the wheel have none), where (text cells, 1-based), and whether Shift was held.
struct MouseReport {
  MouseReportKind kind;
  int button;
  int col, row;
  bool shift = false;
};

struct MouseCounter {
  uint16_t count = 0;  // since the last read
  int x = 0, y = 0;    // where the last one happened
};

struct MouseDriverState {
  int x = 1, y = 1;      // the pointer
  uint16_t buttons = 0;  // MouseLeftBit | MouseRightBit | MouseMiddleBit
  uint16_t unseen = 0;   // buttons pressed since the last position read
  MouseCounter press[MouseButtonCount], release[MouseButtonCount];
  int wheel = 0;         // notches since the last read: positive towards the user (down)
  int minX = 1, minY = 1, maxX = 80, maxY = 50;
};

// Takes one report into the driver's state, as the rules above say.
void MouseDriverApply(MouseDriverState& d, const MouseReport& r);

// ---- The service ----------------------------------------------------------------------------
struct MouseService {
  virtual ~MouseService() = default;
  // A mouse reports to the editor (the terminal's tracking is on). The dummy has none.
  virtual bool Present() { return false; }
  // Takes in the reports that have arrived, without waiting (the real one reads the terminal).
  virtual void Poll() {}
  MouseDriverState driver;
};

// The platform keeps ownership of nothing: the caller keeps the service alive.
void PlatformSetMouse(MouseService* m);
MouseService& PlatformMouse();

// ---- The driver's functions ------------------------------------------------------------------
// A caller that waits for the mouse to change waits with BiosWaitForKey, which returns when
// mouse input arrives too.
// Function 0: resets the counters, the buttons and the range; MousePresent with a mouse, else 0.
uint16_t MouseReset();
// Functions 1 and 2: a terminal draws its own pointer, so these do nothing.
inline void MouseShowPointer() {}
inline void MouseHidePointer() {}
// Function 3: the pointer's position; the result is the button state, with the buttons pressed
// since the last read among the held ones.
uint16_t MouseGetPosition(int& x, int& y);
// Function 4: where the driver takes the pointer to be (within the range).
void MouseSetPosition(int x, int y);
// Functions 5 and 6: presses (releases) of button b since the last call, which clears the
// count, and where the last one happened; the result is the button state. An index outside
// 0..2 has no counter: 0 presses.
uint16_t MouseGetPress(int b, uint16_t& count, int& x, int& y);
uint16_t MouseGetRelease(int b, uint16_t& count, int& x, int& y);
// Functions 7 and 8: the cells the pointer may be in, columns x1..x2 and rows y1..y2.
void MouseSetRange(int x1, int y1, int x2, int y2);
// The wheel's notches since the last call, which clears them: positive towards the user.
int MouseGetWheel();
// Forgets the wheel's notches and the presses no position read has seen: a wait that has no use
// for the mouse lets them go, so that they do not act once it is over.
void MouseForgetUnseen();
