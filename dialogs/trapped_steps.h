// Error traps of the dialogs' procedures: Trapped(location, body) (stampbook/CZmStampError.h),
// and TrappedSteps: a page filled control by control, where one failing step must neither stop
//   the others (a page left half filled, its enabling rules never run) nor go unreported:
//     TrappedSteps steps(u"frmX.RefreshPage");
//     steps.Run([&] { box.Value(...); });                  // the next step runs whatever happens
//     bool b = steps.Ask([&] { return ope.IsEnabledX(); });  // false when it failed
//     steps.Report();   // the first failure, once, in the error box
#pragma once

#include "platform/com/com_error.h"
#include "stampbook/CZmStampError.h"

#include <memory>
#include <string>

class TrappedSteps {
public:
    explicit TrappedSteps(std::u16string location) : m_location(std::move(location)) {}
    TrappedSteps(const TrappedSteps&) = delete;
    TrappedSteps& operator=(const TrappedSteps&) = delete;

    template <class Step>
    void Run(Step&& step)
    {
        try {
            step();
        } catch (const ComError& e) {
            if (!m_first)
                m_first = std::make_unique<ComError>(e);
        }
    }
    template <class Question>
    bool Ask(Question&& question)
    {
        bool answer = false;
        Run([&] { answer = question(); });
        return answer;
    }
    void Report()
    {
        if (m_first)
            CZmStampError().ExceptionalMessage(*m_first, m_location);
        m_first.reset();
    }
    bool Failed() const { return m_first != nullptr; }

private:
    std::u16string m_location;
    std::unique_ptr<ComError> m_first;   // held apart: an optional of it trips a false warning
};
