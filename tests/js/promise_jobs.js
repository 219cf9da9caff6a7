// Promise jobs in the script host. Every check runs inside a job: a host
// that never runs them asserts nothing, and the run fails; one that crashes
// on the first await fails too.

var order = [];
Promise.resolve().then(function () { order.push("then"); });
order.push("sync");
async function twice(v) {
    order.push("async start");
    var got = await Promise.resolve(v);
    order.push("await " + got);
    return got * 2;
}
twice(7).then(function (v) {
    assertEqual(v, 14, "an async function's result");
    assertEqual(order.join(), "sync,async start,sync end,then,await 7",
                "jobs run after the script, in the order they were queued");
});
Promise.reject(new Error("handled")).catch(function (e) {
    assertEqual(e.message, "handled", "a rejection reaches its handler");
});
order.push("sync end");
