// The one Qt application of the process, made on first need (the host may have made it).
#pragma once

namespace zm::ui::qt {

// Makes the application when there is none yet; false when Qt cannot start.
bool EnsureApplication();

} // namespace zm::ui::qt
