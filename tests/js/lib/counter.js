// Evaluated by require: its completion value is what require answers.
var counterLoads = (typeof counterLoads === "number" ? counterLoads : 0) + 1;
({ name: "counter", loads: counterLoads });
