var forms = {}, found = 0;
Object.getOwnPropertyNames(globalThis).forEach(function (space) {
    var d = Object.getOwnPropertyDescriptor(globalThis, space), ns = d && d.value;
    if (!ns || typeof ns !== "object" || ns === globalThis) return;
    Object.getOwnPropertyNames(ns).forEach(function (name) {
        var c = Object.getOwnPropertyDescriptor(ns, name), cls = c && c.value;
        if (typeof cls !== "function") return;
        Object.getOwnPropertyNames(cls).forEach(function (fnName) {
            var f = Object.getOwnPropertyDescriptor(cls, fnName), fn = f && f.value;
            var said = typeof fn === "function" ? bindingForms(fn) : null;
            if (said) { forms[space + "." + name + "." + fnName] = said; ++found; }
        });
    });
});
var path = jsb.fileUtils.getWritablePath() + "forms.json";
assert(jsb.fileUtils.writeStringToFile(JSON.stringify(forms), path) && found > 0,
       "the toolkit's forms were written down");
