// The boot measurement's empty game: one empty scene.
(cc.director || cc.Director.getInstance()).runWithScene(new cc.Scene());
