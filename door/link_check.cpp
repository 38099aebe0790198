// The program of a layer's link check (see door/CMakeLists.txt): the layer's
// library, linked whole, brings everything else.
int main() { return 0; }
