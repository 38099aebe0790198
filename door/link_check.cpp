// The shared object of a layer's link check (see door/CMakeLists.txt) needs
// one source of its own; the layer's library brings everything else.
