// The system print dialog before a job starts; tests answer it by pointing the printer at a
// PDF file.
#pragma once

class QPrinter;

namespace kandrel {

class PrintDialogPort {
public:
    virtual ~PrintDialogPort() = default;
    // Shows the dialog for the printer; false when the user cancels (the job does not start).
    virtual bool Ask(QPrinter& printer) = 0;
};

}  // namespace kandrel
