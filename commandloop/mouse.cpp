// The mouse layer over the platform's driver.
#include "commandloop/mouse.h"

#include "platform/mouse.h"

bool Mouse_Installed = false;
uint16_t Mouse_Error = 0;
int mousex = 0, mousey = 0;
int button = 0;
int plastx = 0, plasty = 0;
uint16_t pcount = 0;
int rlastx = 0, rlasty = 0;
uint16_t rcount = 0;

void ResetMouse() {
  Mouse_Installed = false;
  Mouse_Error = 0;
  mousex = mousey = 0;
  button = 0;
  plastx = plasty = rlastx = rlasty = 0;
  pcount = rcount = 0;
}

uint16_t InitMouse() { return MouseReset(); }

void ShowMouse() {
  if (Mouse_Installed) MouseShowPointer();
}

void HideMouse() {
  if (Mouse_Installed) MouseHidePointer();
}

uint16_t MousePosition(int& x, int& y) {
  if (!Mouse_Installed) {
    x = y = 1;
    return 0;
  }
  return MouseGetPosition(x, y);
}

void setmouseposition(int x, int y) {
  if (Mouse_Installed) MouseSetPosition(x, y);
}

uint16_t mousepress(int b, uint16_t& count, int& x, int& y) {
  count = 0;
  return Mouse_Installed ? MouseGetPress(b, count, x, y) : 0;
}

uint16_t mouserelease(int b, uint16_t& count, int& x, int& y) {
  count = 0;
  return Mouse_Installed ? MouseGetRelease(b, count, x, y) : 0;
}

void setmousexy(int x1, int y1, int x2, int y2) {
  if (Mouse_Installed) MouseSetRange(x1, y1, x2, y2);
}

int mousewheel() { return Mouse_Installed ? MouseGetWheel() : 0; }

void discardmouseinput() {
  if (Mouse_Installed) MouseForgetUnseen();
}
