// Every method a script object answers is listed in docs/script-api.md
// under a class the reference names, one whose objects answer with that
// same function. The prototype chain of every class the registry holds is
// walked, those of natives no script name reaches included (an engine base
// class registered under its subclass's name, a class only the engine
// makes objects of).
var text = jsb.fileUtils.getStringFromFile(sourceDir + "docs/script-api.md");
assert(text.indexOf("# Script reference") === 0, "the reference was read");

// Section heading "### cc.Node", then lines "- `name(0-1)`" or "- `name` (...)".
var sectionsListing = {};  // method name -> [script class path]
var current = null;
text.split("\n").forEach(function (line) {
    var heading = /^#{2,6} ([\w$.]+)$/.exec(line);
    if (heading) {
        current = heading[1];
        return;
    }
    var item = /^- `([\w$]+)[`(]/.exec(line);
    if (!item || !current) return;
    (sectionsListing[item[1]] = sectionsListing[item[1]] || []).push(current);
});

function lookup(path) {
    return path.split(".").reduce(
        function (o, k) { return o === undefined || o === null ? undefined : o[k]; },
                                  globalThis);
}

function ownFunction(o, name) {
    var d = Object.getOwnPropertyDescriptor(o, name);
    return d && typeof d.value === "function" ? d.value : null;
}

// The function objects of `proto` answer for `name`: the nearest own one.
function answered(proto, name) {
    for (var q = proto; q; q = Object.getPrototypeOf(q))
        if (Object.prototype.hasOwnProperty.call(q, name)) return ownFunction(q, name);
    return null;
}

var bookkeeping = {constructor: true, _className: true, __nativeObj: true, __is_ref: true};
var missing = {}, checked = 0;
var prototypes = boundPrototypes();
prototypes.forEach(function (proto) {
    var seen = {};
    for (var q = proto; q && q !== Object.prototype; q = Object.getPrototypeOf(q)) {
        Object.getOwnPropertyNames(q).forEach(function (name) {
            if (bookkeeping[name] || seen[name]) return;
            seen[name] = true;
            var fn = ownFunction(q, name);
            if (!fn) return;
            ++checked;
            var listedHere = (sectionsListing[name] || []).some(function (path) {
                var cls = lookup(path);
                return typeof cls === "function" && cls.prototype &&
                       answered(cls.prototype, name) === fn;
            });
            if (!listedHere) missing[(q._className || "?") + "." + name] = true;
        });
    }
});
var unlisted = Object.keys(missing).sort();
assertEqual(unlisted.slice(0, 20), [],
            "methods the reference lists under no class whose objects answer them (" +
            unlisted.length + " in all)");
assert(checked > prototypes.length, "the prototype chains were walked (" + checked + " methods)");

// The engine's name of the particle system class reaches it.
assert(cc.ParticleSystemQuad === cc.ParticleSystem, "cc.ParticleSystemQuad is cc.ParticleSystem");
assert(text.indexOf("- `ParticleSystemQuad`: the class cc.ParticleSystem") >= 0,
       "the reference names cc.ParticleSystemQuad");
