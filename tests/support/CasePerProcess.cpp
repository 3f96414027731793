// Linked into the test programs whose cases leave behind what no case can
// take back: the main window and the layer tree register their commands for
// the rest of the process, and a command sent after its window went would
// reach it. Run whole, such a program runs each case in a process of its
// own (test_main.cpp).
extern "C" const bool orvaneCasePerProcess = true;
