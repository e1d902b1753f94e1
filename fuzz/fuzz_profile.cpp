// Fuzz target "profile": the sensor profile file's load (src/core/sensor_profile.h),
// for any bytes.
//
// Checked: a file that is taken writes again to JSON that loads to the same file,
// byte for byte (nothing of it is lost or changed on the way); its settings are in
// the sensor's ranges.
#include "fuzz_support.h"

#include "sensor_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureCoreApp();
    const Profile::LoadedFile l = Profile::FromJson(FuzzBytes(data, size));
    if (!l.ok()) return 0;
    const Profile::SensorProfile &p = l.Profile;
    FUZZ_CHECK(p.OutMode >= 0 && p.OutMode <= 2);
    FUZZ_CHECK(p.OutInterval >= 0 && p.OutInterval <= 60);
    FUZZ_CHECK(p.FilterSec >= 1 && p.FilterSec <= 60);
    FUZZ_CHECK(p.FreqOutMax >= 500 && p.FreqOutMax <= 2047);
    FUZZ_CHECK(p.AvgDelta >= 100 && p.AvgDelta <= 10000);
    FUZZ_CHECK(!p.Dac || Profile::DacValid(*p.Dac));
    FUZZ_CHECK(p.Table.size() <= 128);
    const QByteArray json = Profile::ToJson(p);
    const Profile::LoadedFile again = Profile::FromJson(json);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(Profile::ToJson(again.Profile) == json);
    return 0;
}
