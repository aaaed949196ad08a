// The program each layer's library is linked into whole (cmake/Layers.cmake): it only has to link.
int main() {
    return 0;
}
