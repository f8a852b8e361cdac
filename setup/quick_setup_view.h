#pragma once

#include <string>

#include "setup/chunked_copier.h"

namespace quelvar::setup {

// What the quick setup sequence shows on its window and asks of it.
class QuickSetupView {
  public:
    virtual ~QuickSetupView() = default;

    // Command1's caption.
    virtual void setCaption(const std::string& caption) = 0;
    // Label1's caption: the current step.
    virtual void showStep(const std::string& step) = 0;
    // Makes the step line (Label1, Label2, Label3) visible.
    virtual void showStepLine() = 0;
    // The working boxes that carry the paths of the current copy.
    virtual void setCopyPaths(const std::string& TxtSrc, const std::string& TxtDest) = 0;
    virtual void setText1(const std::string& text) = 0;
    virtual std::string Text1() const = 0;
    virtual void takeFocus() = 0;

    // Lets pending events run; Stop once the window has been closed.
    virtual EventsVerdict letPendingEventsRun() = 0;
    // Whether the window has been closed, which stops the run.
    virtual bool stopRequested() const = 0;
};

}  // namespace quelvar::setup
