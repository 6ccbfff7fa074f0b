// The round trip of one call through the command table: decoding, the serial executor,
// the body and the reply.

#include "app/invoke_handler.h"

#include <benchmark/benchmark.h>

#include <future>

static void command_round_trip(benchmark::State& state)
{
    using namespace merovant;
    app::Runtime runtime(2);
    app::CallPayload payload;
    payload.value = Json::object();
    payload.value["text"] = "Kurzer Text";
    for (auto _ : state) {
        std::promise<app::Answer> done;
        auto future = done.get_future();
        app::invoke_handler(runtime, "audit_cv", payload, AppHandle::from_platform(),
            app::Reply([&done](app::Answer answer) { done.set_value(std::move(answer)); }));
        benchmark::DoNotOptimize(future.get());
    }
}
BENCHMARK(command_round_trip);

BENCHMARK_MAIN();
