// The program's start-up: the splash and the main window are loaded and
// handed to the login component, which connects and logs the user in.
#pragma once

#include <QString>
#include <functional>

namespace shell {

class frm_Main;
class frmSplash;

// The application's look: the user interface face and the icon.
void prepareApplication();

// Runs the start-up sequence. True when the login form is up (the event
// loop takes it from there); false after the connection failed and its
// message was shown: the program is to end.
bool StartUp();
// Work a subsystem does once at start-up, when the database is open and
// before the login form shows (tidying what an earlier run left); one task
// per name, and a task that fails is passed over.
void registerStartUpTask(const QString &name, std::function<void()> task);

// Deletes what StartUp made and closes the connection: at the end of main,
// and between tests.
void EndProgramObjects();

frm_Main *startedMainWindow();
frmSplash *startedSplash();

} // namespace shell
