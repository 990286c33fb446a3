// The object the product's shared precompiled header of the Windows trees is built with.
