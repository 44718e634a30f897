// kx_trivial: the smallest C++ program that prints a version line, the
// peer of `kxhost --version`: what starting any C++ program costs.

#include <iostream>

int main() { std::cout << "1.0.0\n"; }
