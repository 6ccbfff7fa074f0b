#include "platform/gtk/zoom.h"
#include "testing/support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace merovant::platform::gtk;
using merovant::testing::TemporaryFolder;

TEST(Zoom, StepsAreNamedByThePage)
{
    EXPECT_EQ(zoom_step_named("in"), ZoomStep::In);
    EXPECT_EQ(zoom_step_named("out"), ZoomStep::Out);
    EXPECT_EQ(zoom_step_named("reset"), ZoomStep::Reset);
    for (auto name : { "", "In", "2", "in " })
        EXPECT_EQ(zoom_step_named(name), std::nullopt) << name;
}

TEST(Zoom, StepsFromHalfToFourTimes)
{
    double level = 1.0;
    std::vector<double> larger;
    for (int press = 0; press < 10; ++press)
        larger.push_back(level = next_zoom(level, ZoomStep::In));
    EXPECT_EQ(larger, (std::vector<double> { 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 4.0, 4.0 }));
    level = 1.0;
    std::vector<double> smaller;
    for (int press = 0; press < 7; ++press)
        smaller.push_back(level = next_zoom(level, ZoomStep::Out));
    EXPECT_EQ(smaller, (std::vector<double> { 0.9, 0.8, 0.75, 0.67, 0.5, 0.5, 0.5 }));
    // A level between two steps moves to its neighbour on the way asked for.
    EXPECT_EQ(next_zoom(1.3, ZoomStep::In), 1.5);
    EXPECT_EQ(next_zoom(1.3, ZoomStep::Out), 1.25);
    EXPECT_EQ(next_zoom(3.0, ZoomStep::Reset), 1.0);
}

TEST(Zoom, IsKeptForTheNextStartAndForgottenAtItsDefault)
{
    TemporaryFolder scratch;
    auto file = scratch / "zoom-level";
    EXPECT_EQ(read_zoom(file), std::nullopt);
    write_zoom(file, 2.0);
    EXPECT_EQ(read_zoom(file), 2.0);
    write_zoom(file, 0.67);
    EXPECT_EQ(read_zoom(file), 0.67);
    EXPECT_FALSE(std::filesystem::exists(scratch / "zoom-level.neu"));
    write_zoom(file, 1.0);
    EXPECT_FALSE(std::filesystem::exists(file));

    for (auto const* damaged : { "", "zwei", "2x", "0.1", "40", "nan", "inf" }) {
        std::ofstream(file, std::ios::trunc) << damaged;
        EXPECT_EQ(read_zoom(file), std::nullopt) << damaged;
    }
    // A folder that cannot take the file leaves the level for this run only.
    write_zoom(scratch / "missing" / "zoom-level", 2.0);
    EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
}

TEST(Zoom, ReadsAndWritesOnlyAFileOfItsOwn)
{
    TemporaryFolder scratch;
    auto file = scratch / "zoom-level";
    auto outside = scratch / "Notizen.txt";
    merovant::testing::write_file(outside, "2\n");

    // A link in the file's place is replaced, and the file it leads to keeps its text.
    std::filesystem::create_symlink(outside, file);
    write_zoom(file, 1.5);
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(read_zoom(file), 1.5);
    EXPECT_EQ(merovant::testing::read_file(outside), "2\n");

    // A pipe there holds up no start, and the next level takes its place.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(read_zoom(file), std::nullopt);
    write_zoom(file, 2.0);
    EXPECT_EQ(read_zoom(file), 2.0);
}
