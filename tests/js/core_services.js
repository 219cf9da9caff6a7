// cc.Configuration, cc.Properties, cc.AsyncTaskPool and the camera actions
// through the real registration.

var threw = require("lib/thrown.js");

// ---- cc.Configuration
var conf = cc.Configuration.getInstance();
assert(conf === cc.Configuration.getInstance(), "one script object for the instance");
assertEqual(conf.getValue("no.such.key"), null, "a missing key with one argument is null");
assertEqual(conf.getValue("no.such.key", 5), 5, "the default of a missing key");
assertEqual(conf.getValue("mosaic.build_type"), "RELEASE", "a setting of init");
conf.setValue("bindb.three", 3);
assertEqual(conf.getValue("bindb.three", 9), 3, "a stored number");
conf.setValue("bindb.empty", undefined);
assertEqual(conf.getValue("bindb.empty", 7), null, "an empty value is stored: the key exists");
assertEqual([conf.supportsETC(), conf.supportsS3TC(), conf.getMaxModelviewStackDepth()].join(),
            "false,false,0",
            "fixed answers of this platform");
assertEqual([conf.getMaxSupportDirLightInShader(), conf.getMaxSupportPointLightInShader(),
             conf.getMaxSupportSpotLightInShader(), conf.getAnimate3DQuality()].join(), "1,1,1,1",
            "3D limits before a configuration file");
assertEqual(conf.dumpInfo().charAt(0), "\n", "the dump starts with a line break");
assert(conf.dumpInfo().indexOf("mosaic.build_type") >= 0, "the dump names the settings");
assertEqual(threw(function () { conf.getValue(); }),
            "js_mosaic_Configuration_getValue : wrong number of arguments: 0, was expecting 1",
            "getValue count");
assertEqual(threw(function () { conf.getValue({}); }),
            "js_mosaic_Configuration_getValue : Error processing arguments",
            "a key that is no text");
assertEqual(threw(function () { cc.Configuration.getInstance(1); }),
            "js_mosaic_Configuration_getInstance : wrong number of arguments",
            "statics take no counts");
assertEqual(threw(function () { conf.dumpInfo(1); }),
            "js_mosaic_Configuration_getInfo : wrong number of arguments: 1, was expecting 0",
            "dumpInfo's native name");
cc.Configuration.destroyInstance();
assertEqual(threw(function () { conf.supportsNPOT(); }),
            "js_mosaic_Configuration_supportsNPOT : Invalid Native Object",
            "the old object is unbound");
var fresh = cc.Configuration.getInstance();
assert(fresh !== conf, "a new instance, a new object");
assertEqual(fresh.getValue("bindb.three"), null, "fresh settings");

// ---- cc.AsyncTaskPool
var pool = cc.AsyncTaskPool.getInstance();
assert(pool === cc.AsyncTaskPool.getInstance(), "one pool object");
assertEqual(cc.AsyncTaskPool.prototype.__is_ref, false, "the pool is not reference counted");
pool.stopTasks(1);
assertEqual(threw(function () { pool.stopTasks(3); }),
            "js_mosaic_AsyncTaskPool_stopTasks : Error processing arguments",
            "a queue index beyond the three queues is refused");
assertEqual(threw(function () { pool.stopTasks(-1); }),
            "js_mosaic_AsyncTaskPool_stopTasks : Error processing arguments",
            "a negative queue index is refused");
cc.AsyncTaskPool.destroyInstance();
assertEqual(threw(function () { pool.stopTasks(0); }),
            "js_mosaic_AsyncTaskPool_stopTasks : Invalid Native Object",
            "the destroyed pool's object is unbound");
assert(cc.AsyncTaskPool.getInstance() !== pool, "a new pool, a new object");

// ---- cc.Properties
var fu = cc.FileUtils.getInstance();
var file = fu.getWritablePath() + "bindb_core_services.properties";
fu.writeStringToFile([
    "root main",
    "{",
    "    b = true",
    "    B = TRUE",
    "    one = 1",
    "    answer = 42",
    "    word = none",
    "    v2 = 1, 2",
    "    v4 = 1,2,3,4",
    "    five = 1,2,3,4,5",
    "    neg = -1.5",
    "    dots = 1.2.3",
    "    v3 = 1,2,3",
    "    m = 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
    "    c8 = #ff00ff80",
    "    c6 = #ff00ff",
    "    child kid",
    "    {",
    "        grand g1",
    "        {",
    "            x = 1",
    "        }",
    "    }",
    "}",
].join("\n"), file);
var props = cc.Properties.createNonRefCounted(file + "#main");
assert(props instanceof cc.Properties, "a tree");
assertEqual(props.getId(), "main", "the block the path names");
assertEqual(cc.Properties.createNonRefCounted(""), null, "an empty address");
assertEqual(cc.Properties.createNonRefCounted(file + "#nosuch"), null,
            "a path that does not resolve");
assertEqual(threw(function () { new cc.Properties(); }),
            "cc.Properties cannot be constructed with new", "no new");
var propRows = [
    [function () { return props.getString("missing"); }, null],
    [function () { return props.getString("missing", "dflt"); }, "dflt"],
    [function () { return props.getBool("b"); }, true],
    [function () { return props.getBool("B"); }, false],
    [function () { return props.getBool("one"); }, false],
    [function () { return props.getBool("missing", true); }, true],
    [function () { return props.getLong("answer"); }, "42"],
    [function () { return props.getInt("word"); }, 0],
    [function () { return props.getType("v2"); }, 3],
    [function () { return props.getType("v4"); }, 5],
    [function () { return props.getType("five"); }, 1],
    [function () { return props.getType("neg"); }, 2],
    [function () { return props.getType("dots"); }, 1],
    [function () { return props.getType("missing"); }, 0],
    [function () { return props.getVec3("v3", null); }, true],
    [function () { return props.getVec3("v2", null); }, false],
    [function () { return props.getMat4("m", null); }, true],
    [function () { return props.getMat4("v4", null); }, false],
    [function () { return props.getColor("c8", null); }, true],
    [function () { return props.getColor("c6", null); }, false],
    [function () { return cc.Properties.parseColor("#00000000", null); }, true],
    [function () { return cc.Properties.parseVec4("1,2,3,4", null); }, true],
    [function () { var pts = []; var ok = props.getVec2("v2", pts);
        return ok && pts.length === 0; }, true],
    [function () { return props.getNamespace(); }, "root"],
    [function () { return props.getNamespace("g1") !== null; }, true],
    [function () { return props.getNamespace("g1", false, false); }, null],
    [function () { return props.getNamespace("kid").getNamespace(); }, "child"],
    [function () { props.setVariable("who", "me"); return props.getVariable("who"); }, "me"],
    [function () { return props.getVariable("nobody", "dflt"); }, "dflt"],
    // A reference longer than any variable name is simply missing.
    [function () {
        var name = new Array(300).join("n");
        props.setString("ref", "${" + name + "}");
        return props.getString("ref", "missing");
    }, "missing"],
];
for (var i = 0; i < propRows.length; ++i) {
    assertEqual(propRows[i][0](), propRows[i][1], "properties row " + i + ": " + propRows[i][0]);
}
props.rewind();
assertEqual(props.getString(), null, "no current property before the first step");
var names = [];
for (var n = props.getNextProperty(); n !== null; n = props.getNextProperty()) names.push(n);
assertEqual(names.slice(0, 3).join(), "b,B,one", "file order");
assertEqual(props.getNextProperty(), "b", "after the end the walk starts again");
var propErrors = [
    [function () { props.getPath("a", null); },
     "js_mosaic_Properties_getPath : Error processing arguments"],
    [function () { props.getPath("a"); },
     "js_mosaic_Properties_getPath : wrong number of arguments: 1, was expecting 2"],
    [function () { props.getVec3("v3", {}); }, "Invalid Native Object"],
    [function () { props.getVec3("v3", 5); },
     "js_mosaic_Properties_getVec3 : Error processing arguments"],
    [function () { props.getColor("c8", 5); },
     "js_mosaic_Properties_getColor : wrong number of arguments"],
    [function () { props.getVec2("v2", 5); },
     "js_mosaic_Properties_getVec2 : Error processing arguments"],
    [function () { props.getVariable(); },
     "js_mosaic_Properties_getVariable : wrong number of arguments: 0, was expecting 1"],
    [function () { props.getString(1, 2, 3); },
     "js_mosaic_Properties_getString : wrong number of arguments: 3, was expecting 0"],
    [function () { props.getNamespace(1, 2, 3, 4); },
     "js_mosaic_Properties_getNamespace : wrong number of arguments"],
    [function () { props.getNamespace({}); },
     "js_mosaic_Properties_getNamespace : wrong number of arguments"],
    [function () { cc.Properties.parseVec3("1,2,3"); },
     "js_mosaic_Properties_parseVec3 : wrong number of arguments"],
];
for (var j = 0; j < propErrors.length; ++j) {
    assertEqual(threw(propErrors[j][0]), propErrors[j][1], "properties error row " + j);
}

// ---- camera actions
var cam = new cc.ActionCamera();
cam.setEye(1, 2, 3);
var eye = cam.getEye();
assertEqual([eye.x, eye.y, eye.z].join(), "1,2,3", "setEye with three numbers");
cam.setEye({x: 4, y: 5, z: 6});
assertEqual(cam.getEye().z, 6, "setEye with a point");
assert(cam.getEye() !== cam.getEye(), "copies out");
cam.setUp({x: 0, y: 0, z: 1});
assertEqual(cam.getUp().z, 1, "setUp stores the vector without a target");
assertEqual(threw(function () { cam.setEye(1, 2); }),
            "js_mosaic_ActionCamera_setEye : wrong number of arguments",
            "setEye with two numbers");
assertEqual(threw(function () { cam.setCenter({x: NaN, y: 0, z: 0}); }),
            "js_mosaic_ActionCamera_setCenter : Error processing arguments", "a NaN component");
var orbit = cc.OrbitCamera.create(0, 1, 0, 0, 180, 0, 0);
assert(orbit instanceof cc.OrbitCamera && orbit instanceof cc.ActionCamera,
       "create makes an orbit camera");
assert(orbit.getDuration() > 0, "a duration of 0 becomes the smallest positive one");
assertEqual(threw(function () { cc.OrbitCamera.create(1, 2, 3, 4, 5, 6); }),
            "js_mosaic_OrbitCamera_create : wrong number of arguments", "six numbers");
assertEqual(threw(function () { cc.OrbitCamera.create(1, 2, 3, 4, 5, 6, NaN); }),
            "js_mosaic_OrbitCamera_create : Error processing arguments", "a NaN among the seven");
assertEqual(threw(function () { orbit.sphericalRadius(1, 2, 3); }),
            "js_mosaic_OrbitCamera_sphericalRadius : Error processing arguments",
            "out-parameters cannot be passed");
assertEqual(threw(function () { orbit.sphericalRadius(1); }),
            "js_mosaic_OrbitCamera_sphericalRadius : wrong number of arguments: 1, was expecting 3",
            "its count");
assertEqual(cc.OrbitCamera.extend, cc.Class.extend, "extendable");
