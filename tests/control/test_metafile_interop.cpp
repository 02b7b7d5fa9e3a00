// The seal's enhanced metafile as LibreOffice renders it (headless conversion to PNG): the
// seal's red ink, about the seal's size.
#include "control_fixture.h"

#include "platform/text/utf.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

// Writes the seal to a file, has a separate LibreOffice process turn it into a PNG, and measures
// the red pixels in the result. FindOnPath gives RunProgram the full path it needs, and the test
// is skipped where the program is absent. The child process gets this process's environment
// through environ.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::optional<std::string> FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    // The <= lets an empty last entry be tried too; an empty entry means the current directory.
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find(':', start);
        fs::path candidate = fs::path(rest.substr(start, end == std::string::npos ? end : end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

// From an argument vector, no shell; false on failure or after the timeout.
bool RunProgram(std::vector<std::string> args, std::chrono::seconds timeout)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does no PATH search and returns an error number, not -1.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int status = 0;;) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // After the kill, the blocking wait collects the child so that no zombie is left.
        if (r < 0 || std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST_F(ControlTest, LibreOfficeRendersTheSealMetafile)
{
    auto soffice = FindOnPath("soffice");
    if (!soffice) GTEST_SKIP() << "soffice is not installed";
    // The process id keeps test runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("impresk_interop_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path emf = dir / "seal.emf";
    ctl->put_StampWidth(3000);
    ctl->put_StampHeight(3000);
    ctl->put_ForeColor(0x000000FF);
    ASSERT_EQ(ctl->CreateStampDataFile(imkDataWmf, zm::text::FromUtf8(emf.string())), S_OK);
    ASSERT_TRUE(fs::exists(emf));

    // A profile of its own keeps the conversion away from the user's settings and from a
    // LibreOffice already running.
    ASSERT_TRUE(RunProgram({*soffice, "-env:UserInstallation=file://" + (dir / "profile").string(), "--headless",
                            "--convert-to", "png", "--outdir", dir.string(), emf.string()},
                           std::chrono::seconds(180)))
        << "LibreOffice failed to convert the metafile";

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "seal.png").c_str())) << "no PNG written";
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    // Transparent pixels are laid on white and do not count as ink. A stride of 0 packs the rows
    // tightly, as the index below expects.
    ASSERT_TRUE(png_image_finish_read(&image, &white, rgb.data(), 0, nullptr));

    int red = 0, minX = int(image.width), maxX = -1, minY = int(image.height), maxY = -1;
    for (int y = 0; y < int(image.height); ++y)
        for (int x = 0; x < int(image.width); ++x) {
            const std::uint8_t* p = &rgb[(std::size_t(y) * image.width + std::size_t(x)) * 3];
            if (p[0] > 150 && p[1] < 120 && p[2] < 120) {
                ++red;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    ASSERT_GT(red, 100) << "LibreOffice drew no red ink";
    // 3000 HIMETRIC are 113 pixels at 96 dpi; the 12 leaves room for differences in rendering.
    EXPECT_NEAR(maxX - minX + 1, 113, 12);
    EXPECT_NEAR(maxY - minY + 1, 113, 12);
    std::error_code ec;
    // After a failure the files stay for inspection.
    if (!HasFailure()) fs::remove_all(dir, ec);
}

} // namespace
