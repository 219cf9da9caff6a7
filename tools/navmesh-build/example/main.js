// A game to start from: the nav mesh mosaic_navmesh_build made of world.obj
// (a floor with a wall across it), and one agent that walks round the wall
// to the far side. Play it: tessaro tools/navmesh-build/example --headless
// --fixed-step --frames 400
var scene = new cc.Scene();
var navMesh = jsb.NavMesh.create("world.bin", "world.gset");
scene.setNavMesh(navMesh);

var walker = new cc.Node();
walker.setPosition3D({x: -5, y: 0, z: 0});
scene.addChild(walker);
var agent = jsb.NavMeshAgent.create({radius: 0.6, height: 2, maxSpeed: 4});
walker.addComponent(agent);
navMesh.addNavMeshAgent(agent);

var goal = {x: 5, y: 0, z: 0};
var farthest = 0;
agent.move(goal, function (who, seconds) {
    var p = walker.getPosition3D();
    farthest = Math.max(farthest, Math.abs(p.z));
    var left = Math.sqrt((p.x - goal.x) * (p.x - goal.x) + (p.z - goal.z) * (p.z - goal.z));
    if (left < 0.5) {
        cc.log("arrived after " + seconds.toFixed(2) + " s, " + farthest.toFixed(2) +
               " from the middle on the way round the wall");
        agent.move(goal);  // the same goal, without the callback
    }
});
cc.director.runWithScene(scene);
